package gobbletest;

import com.gobblerun.GobblePlayer;

/**
 * The game on a desktop JVM as an Android app runs it: the activity is the host, the library comes in
 * through System.loadLibrary, the game runs on its own native thread, and a rewarded video the game asks
 * for is played by this channel SDK, which answers from a thread of its own through the game's receiver.
 */
public class AndroidEntryCheck {
    /** The host activity: every advert ready, every request written down, videos watched to the end. */
    public static class Activity {
        final StringBuilder calls = new StringBuilder();

        public synchronized void ReciveMessageFromVessa(int type, String msg) {
            calls.append(type).append(':').append(msg).append('\n');
            if (type != 5) return;
            Thread sdk = new Thread(() -> GobblePlayer.sendResult("{\"type\": 7, \"msg\": \"1\"}"));
            sdk.start();
            try {
                sdk.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        public boolean getIntersFlag() { return true; }
        public boolean getVideoFlag() { return true; }
        public boolean getBigNativeFlag() { return true; }
        public boolean getHiddenVideoFlag() { return true; }
        public boolean isSupportExit() { return true; }
        public int requestChannelValue() { return 0; }
    }

    public static int run(String[] args) {
        Activity activity = new Activity();
        GobblePlayer.currentActivity = activity;
        System.loadLibrary("gobblerun");
        int status = GobblePlayer.runGame(args);
        String calls;
        synchronized (activity) {
            calls = activity.calls.toString();
        }
        int videos = 0;
        for (String line : calls.split("\n")) {
            if (line.equals("5:")) ++videos;
        }
        System.out.println("android entry: status " + status + ", rewarded videos requested " + videos);
        System.out.println("android entry: requests " + calls.replace('\n', ' ').trim());
        return status == 0 && videos == 1 ? 0 : 1;
    }
}
