package com.gobblerun;

/**
 * The game's Java side. The host activity puts itself in {@link #currentActivity} before the game
 * starts; the game then calls the activity's {@code ReciveMessageFromVessa(int type, String msg)} for
 * every channel SDK request and its six queries ({@code getIntersFlag}, {@code getVideoFlag},
 * {@code getBigNativeFlag}, {@code getHiddenVideoFlag}, {@code isSupportExit} returning boolean,
 * {@code requestChannelValue} returning int) by name. The channel SDK answers through
 * {@link #sendResult}, from any thread.
 *
 * <p>The activity loads the game with {@code System.loadLibrary("gobblerun")}.
 */
public final class GobblePlayer {
    private GobblePlayer() {}

    /** The host activity (an android.app.Activity on a phone). */
    public static volatile Object currentActivity;

    /** Where the running game takes its messages; set by the game, 0 while none runs. */
    public static volatile long gameInbox;

    /**
     * Queues a text for a scene object's operation; the game delivers it on its own thread at its next
     * frame, and drops it with a log line unless that object and operation are a receiver of the
     * native side.
     */
    public static native void SendMessageToGame(long inbox, String object, String operation, String text);

    /** One channel SDK result for the game's receiver: the JSON object {"type": code, "msg": text}. */
    public static void sendResult(String json) {
        SendMessageToGame(gameInbox, "TovReceive", "recieveMessageFromAndroid", json);
    }

    /**
     * Runs the game with the headless program's command-line options (for example
     * {"--scene", "game", "--seconds", "3"}) on a thread of its own; returns its exit status.
     */
    public static native int runGame(String[] args);
}
