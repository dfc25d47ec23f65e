// Built only where jni.h is there (an Android build, the desktop test against a real JVM).
#ifdef GOBBLE_WITH_JNI

#include "platform/services/NativeHostJni.h"

#include <vector>

namespace engine {

namespace {

// Java strings are UTF-16; the game's are UTF-8. Malformed bytes become U+FFFD.
std::vector<jchar> ToUtf16(std::string_view s) {
    std::vector<jchar> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // U+FFFD and a length of one hold unless a branch below finds better, so a stray
        // continuation byte such as 0x80 costs one byte and yields one replacement character.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
            // The lead byte's top bits give the sequence length: 0xC3 starts two bytes, 0xE2
            // three, 0xF0 four.
            len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
            // Checked before a continuation byte is read, so a sequence cut off by the end of the
            // text is not read past it.
            if (i + len <= s.size()) {
                // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07
                // for four. For E2 82 AC that leaves 2, then 0x82 after the second byte and 0x20AC
                // after the third.
                cp = c & (0x3F >> (len - 1));
                for (size_t k = 1; k < len; ++k) {
                    const auto d = static_cast<unsigned char>(s[i + k]);
                    if ((d >> 6) != 0x2) {
                        cp = 0xFFFD;
                        // Only the bytes before the bad one are consumed, so decoding resumes at
                        // it: E2 41 42 gives U+FFFD, then "A" and "B".
                        len = k;
                        break;
                    }
                    cp = (cp << 6) | (d & 0x3F);
                }
            } else {
                len = s.size() - i;
            }
        }
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Beyond U+FFFF a character takes a surrogate pair. U+1F600 becomes 0xF600 here, whose
            // upper ten bits (0x3D) give 0xD83D and lower ten (0x200) give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            // Four bytes can spell values above U+10FFFF, which UTF-16 cannot hold; they end up
            // here and are replaced.
            out.push_back(static_cast<jchar>(cp > 0xFFFF ? 0xFFFD : cp));
        }
        i += len;
    }
    return out;
}

// Writes the shortest form by range, so U+20AC becomes E2 82 AC. It does not check for surrogates;
// FromJava has replaced lone ones before calling.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads the UTF-16 units and converts them here, because JNI's own UTF functions use a modified
// UTF-8 that spells NUL and characters above U+FFFF differently. A null string reads as empty.
std::string FromJava(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const jsize n = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n));
    env->GetStringRegion(s, 0, n, units.data());
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Joins a pair, with ++i consuming its low half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // Half a pair on its own has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// The result is a local reference, which the caller deletes.
jstring ToJava(JNIEnv* env, std::string_view s) {
    std::vector<jchar> units = ToUtf16(s);
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// Java calls this on a thread of its own choosing, so it touches nothing of the game but the
// inbox, which takes its own lock. The inbox arrives as an address in a long; 0 means there is
// none, and the message is dropped.
void JNICALL SendMessageToGame(JNIEnv* env, jclass, jlong inbox, jstring object, jstring operation,
                               jstring text) {
    auto* box = reinterpret_cast<NativeInbox*>(static_cast<intptr_t>(inbox));
    if (box == nullptr) return;
    box->Post({FromJava(env, object), FromJava(env, operation), FromJava(env, text)});
}

// A static long of the player class that holds the inbox's address, or 0 once the host is gone.
constexpr const char* kInboxField = "gameInbox";

}  // namespace

JniNativeHost::JniNativeHost(JavaVM* vm, std::string playerClass, std::string activityField,
                             std::string activitySignature)
    : vm_(vm),
      playerClass_(std::move(playerClass)),
      activityField_(std::move(activityField)),
      activitySignature_(std::move(activitySignature)) {}

JniNativeHost::JniNativeHost(JavaVM* vm, jclass playerClass, std::string activityField,
                             std::string activitySignature)
    : vm_(vm), activityField_(std::move(activityField)), activitySignature_(std::move(activitySignature)) {
    JNIEnv* env = Env();
    // A global reference, because the class passed in may be a local one that ends with the native
    // call that supplied it.
    if (env != nullptr && playerClass != nullptr) player_ = static_cast<jclass>(env->NewGlobalRef(playerClass));
    // With player_ set, Connect does no lookup by name, so this text serves only in its error
    // messages.
    playerClass_ = "the player class found at load";
}

JniNativeHost::~JniNativeHost() {
    JNIEnv* env = Env();
    if (env == nullptr) return;
    if (player_ != nullptr) {
        // The field is zeroed while the host still holds its share of the inbox, so that Java does
        // not go on reading the address afterwards.
        if (jfieldID f = env->GetStaticFieldID(player_, kInboxField, "J"))
            env->SetStaticLongField(player_, f, 0);
        // Going away: a failure to unhook the inbox has no one left to tell.
        (void)TakeException(env);
        env->DeleteGlobalRef(player_);
    }
    if (activity_ != nullptr) env->DeleteGlobalRef(activity_);
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A thread the VM
// does not know yet is attached first; null means there is no VM or attaching failed.
JNIEnv* JniNativeHost::Env() {
    if (vm_ == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

// Turns a pending Java exception into text and clears it, or returns nothing when none is pending.
// Few JNI functions may be called while one is pending, so the methods here run this after calls
// that can throw.
Status JniNativeHost::TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return std::nullopt;
    // Fetched before the clear, which would forget it; the clear in turn must come before the
    // lookups below.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (throwable != nullptr) {
        jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        if (toString != nullptr) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString may itself throw or return null; the general text then stands.
            if (!env->ExceptionCheck() && described != nullptr) text = FromJava(env, described);
            env->ExceptionClear();
            if (described != nullptr) env->DeleteLocalRef(described);
        }
        env->DeleteLocalRef(throwable);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    return text;
}

// The signature, a long and three strings returning nothing, must match the parameters of
// SendMessageToGame after its env and class. Binding fails with a Java exception when the class
// declares no such native method.
Status JniNativeHost::RegisterSender(JNIEnv* env, jclass playerClass) {
    const JNINativeMethod sender{
        const_cast<char*>("SendMessageToGame"),
        const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&SendMessageToGame)};
    env->RegisterNatives(playerClass, &sender, 1);
    if (!env->ExceptionCheck()) return std::nullopt;
    env->ExceptionClear();
    return std::string("SendMessageToGame cannot be bound to the player class");
}

Status JniNativeHost::Connect() {
    // The first attempt is final: later calls return its outcome, a failure included, without
    // looking again.
    if (looked_) return connectError_;
    looked_ = true;
    JNIEnv* env = Env();
    if (env == nullptr) return connectError_ = "no Java VM for this thread";
    // Found at load, or looked up now (which sees the app's classes only on a thread Java started).
    jclass cls = player_ != nullptr ? static_cast<jclass>(env->NewLocalRef(player_))
                                    : env->FindClass(playerClass_.c_str());
    if (cls == nullptr)
        return connectError_ = TakeException(env).value_or("class " + playerClass_ + " not found");
    // A missing field gives a null id and a pending exception. The next line then skips the read,
    // and TakeException supplies the error text.
    jfieldID field = env->GetStaticFieldID(cls, activityField_.c_str(), activitySignature_.c_str());
    jobject activity = field != nullptr ? env->GetStaticObjectField(cls, field) : nullptr;
    if (std::optional<std::string> thrown = TakeException(env)) connectError_ = *thrown;
    if (!connectError_ && activity == nullptr)
        connectError_ = playerClass_ + "." + activityField_ + " is null";
    if (!connectError_) {
        // Local references end with the current native call, while the activity and class are
        // needed by later requests, so both are kept as global ones.
        activity_ = env->NewGlobalRef(activity);
        if (player_ == nullptr) player_ = static_cast<jclass>(env->NewGlobalRef(cls));
        // A failure here is what Connect reports, but activity_ stays set, so Call and the queries
        // can still reach the activity.
        if (std::optional<std::string> failed = RegisterSender(env, player_)) connectError_ = *failed;
        if (jfieldID f = env->GetStaticFieldID(player_, kInboxField, "J")) {
            env->SetStaticLongField(player_, f, static_cast<jlong>(reinterpret_cast<intptr_t>(inbox_.get())));
        }
        // Without the inbox field Java's messages are dropped on its side; the connection itself stands.
        (void)TakeException(env);
    }
    if (activity != nullptr) env->DeleteLocalRef(activity);
    env->DeleteLocalRef(cls);
    return connectError_;
}

void JniNativeHost::Attach(std::shared_ptr<NativeInbox> inbox) {
    // The base class must store the inbox first, since the address written below is read from
    // inbox_. While player_ is still null nothing is written, and Connect does it later.
    NativeHost::Attach(std::move(inbox));
    JNIEnv* env = Env();
    if (env == nullptr || player_ == nullptr) return;
    if (jfieldID f = env->GetStaticFieldID(player_, kInboxField, "J")) {
        env->SetStaticLongField(player_, f, static_cast<jlong>(reinterpret_cast<intptr_t>(inbox_.get())));
    }
    // As in Connect: the inbox field is a convenience of the Java side.
    (void)TakeException(env);
}

// Looks the method up on the activity's own class, which also finds inherited ones. When it is
// missing the id is null and error holds the exception's text; callers test the id.
jmethodID JniNativeHost::Method(JNIEnv* env, std::string_view name, const char* signature,
                                std::string& error) {
    jclass cls = env->GetObjectClass(activity_);
    jmethodID id = env->GetMethodID(cls, std::string(name).c_str(), signature);
    env->DeleteLocalRef(cls);
    if (std::optional<std::string> thrown = TakeException(env)) error = *thrown;
    return id;
}

Status JniNativeHost::Call(std::string_view method, int32_t type, std::string_view msg) {
    JNIEnv* env = Env();
    // connectError_ explains a failed Connect; the fallback text covers a call made before
    // Connect.
    if (env == nullptr || activity_ == nullptr) return connectError_.value_or("no host activity");
    std::string error;
    jmethodID id = Method(env, method, "(ILjava/lang/String;)V", error);
    if (id == nullptr) return error;
    jstring text = ToJava(env, msg);
    env->CallVoidMethod(activity_, id, static_cast<jint>(type), text);
    std::optional<std::string> thrown = TakeException(env);
    // Deleted by hand, because on an attached native thread no return to Java comes along to free
    // local references.
    env->DeleteLocalRef(text);
    return thrown;
}

NativeReply<bool> JniNativeHost::QueryBool(std::string_view method) {
    JNIEnv* env = Env();
    if (env == nullptr || activity_ == nullptr) return {false, connectError_.value_or("no host activity")};
    std::string error;
    jmethodID id = Method(env, method, "()Z", error);
    if (id == nullptr) return {false, error};
    const jboolean value = env->CallBooleanMethod(activity_, id);
    // The value means nothing if the method threw, so the exception is taken before the value is
    // used.
    if (std::optional<std::string> thrown = TakeException(env)) return {false, thrown};
    return {value == JNI_TRUE, std::nullopt};
}

NativeReply<int32_t> JniNativeHost::QueryInt(std::string_view method) {
    JNIEnv* env = Env();
    if (env == nullptr || activity_ == nullptr) return {0, connectError_.value_or("no host activity")};
    std::string error;
    jmethodID id = Method(env, method, "()I", error);
    if (id == nullptr) return {0, error};
    const jint value = env->CallIntMethod(activity_, id);
    // As in QueryBool, a thrown exception turns the answer into 0 with the error text.
    if (std::optional<std::string> thrown = TakeException(env)) return {0, thrown};
    return {static_cast<int32_t>(value), std::nullopt};
}

}  // namespace engine

#endif  // GOBBLE_WITH_JNI
