import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;
import java.util.Arrays;

/**
 * Starts an app's classes the way Android does: from a class loader of their own (an APK's), so that a
 * thread the game's library starts by itself sees only the system's classes. Arguments: the app's jar,
 * the class and its static int run(String[]) to call, then that method's arguments. Exits with its result.
 */
public class LoadLikeAndroid {
    public static void main(String[] args) throws Exception {
        URL jar = Paths.get(args[0]).toUri().toURL();
        URLClassLoader app = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader());
        Method run = app.loadClass(args[1]).getMethod("run", String[].class);
        int status = (Integer) run.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
        System.out.flush();
        System.exit(status);
    }
}
