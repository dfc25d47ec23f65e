// The engine's Java player class and a host activity as a test plays them: the activity records every
// request, answers the queries from settable values, throws where the test asks, and answers a rewarded
// video through the game's receiver as the channel SDK does.
public class TestPlayer {
    public static Activity currentActivity = new Activity();
    public static long gameInbox;

    public static native void SendMessageToGame(long inbox, String object, String operation, String text);

    public static class Activity {
        public static StringBuilder calls = new StringBuilder();
        public static String throwIn = "";
        public static boolean videoReady = true;
        public static String rewardCode = "1";

        public void ReciveMessageFromVessa(int type, String msg) {
            if (throwIn.equals("ReciveMessageFromVessa")) throw new IllegalStateException("bridge down");
            calls.append(type).append(':').append(msg).append('\n');
            if (type == 5) {
                SendMessageToGame(gameInbox, "TovReceive", "recieveMessageFromAndroid",
                                  "{\"type\": 7, \"msg\": \"" + rewardCode + "\"}");
            }
        }

        private boolean flag(String name, boolean value) {
            if (throwIn.equals(name)) throw new UnsupportedOperationException(name + " unavailable");
            return value;
        }

        public boolean getIntersFlag() { return flag("getIntersFlag", true); }
        public boolean getVideoFlag() { return flag("getVideoFlag", videoReady); }
        public boolean getBigNativeFlag() { return flag("getBigNativeFlag", false); }
        public boolean getHiddenVideoFlag() { return flag("getHiddenVideoFlag", true); }
        public boolean isSupportExit() { return flag("isSupportExit", true); }

        public int requestChannelValue() {
            if (throwIn.equals("requestChannelValue")) throw new ArithmeticException("no channel");
            return 7;
        }
    }
}
