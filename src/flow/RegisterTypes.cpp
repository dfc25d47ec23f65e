// The flow folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(flow, BackKey, BonusMark, ClaimWait, CoinCountUp, GameManager, KeysLeft, LevelFailed,
                    LevelFailedClaim, LoadLevel, LoadingBar, Menu, PlayResult, ResultTitle, ReviveOffer,
                    ScoreUI, ShowTipsText, SwitchScene)
