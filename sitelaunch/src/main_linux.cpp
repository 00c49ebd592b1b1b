// Linux entry point. The shell has split the command line already, so the argument is the
// program's arguments joined by single spaces; a single argument stays byte for byte.
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "launcher.h"

namespace {

// How long the display may take to accept the launcher before it is treated as absent. A
// local X server answers in milliseconds; one that takes the connection and never answers would
// otherwise hold the launcher for ever.
constexpr unsigned kDisplayTimeoutSeconds = 5;

// What goes to standard error in place of the box: the warning as one of the launcher's lines,
// and how to call it.
std::string warningLines(const char* message) {
    return std::string(sitelaunch::kRefusalPrefix) + message +
           "\nusage: sitelaunch ITEM [WORD ...]  (a web address, document or program to open)\n";
}

// What the alarm prints: the warning that could not be shown in a box.
std::string unshownWarning;

void giveUpOnTheDisplay(int) {
    // Only async-signal-safe calls here: the connection is stuck somewhere inside GTK.
    if (write(STDERR_FILENO, unshownWarning.data(), unshownWarning.size()) < 0) {
        // Standard error is gone as well; the exit code still tells.
    }
    _exit(1);
}

// Opens the display as gtk_init_check() does, but gives up after kDisplayTimeoutSeconds: the
// warning then goes to standard error and the launcher ends with 1, as without a display.
bool openDisplayWithin(const char* message) {
    unshownWarning = warningLines(message);
    struct sigaction giveUp {};
    giveUp.sa_handler = giveUpOnTheDisplay;
    sigemptyset(&giveUp.sa_mask);
    struct sigaction previous {};
    sigaction(SIGALRM, &giveUp, &previous);
    alarm(kDisplayTimeoutSeconds);
    // No GTK options are taken from the command line: an argument is never an option here.
    const bool opened = gtk_init_check(nullptr, nullptr);
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
    return opened;
}

class GioDesktop final : public sitelaunch::Desktop {
public:
    sitelaunch::OpenAnswer open(const char* item) override {
        // Text with a scheme is a URI for that scheme's default handler. Anything else is a path
        // relative to the current directory; it is never parsed as an option, so "-x" is a name.
        gchar* uri = nullptr;
        const char* scheme = g_uri_peek_scheme(item);  // lower case, owned by GLib
        if (scheme != nullptr) {
            uri = g_strdup(item);
        } else {
            GFile* file = g_file_new_for_commandline_arg(item);
            uri = g_file_get_uri(file);
            g_object_unref(file);
        }
        // Returns once the handler has been started or activated; the opened application is not
        // waited for.
        GError* error = nullptr;
        sitelaunch::OpenAnswer answer;
        answer.accepted = g_app_info_launch_default_for_uri(uri, nullptr, &error) != FALSE;
        if (!answer.accepted && error != nullptr) {
            answer.reason = error->message;
            // GIO's words for a scheme that no installed application handles ("Operation not
            // supported") do not say so; the scheme has only letters, digits, '+', '-' and '.'.
            if (scheme != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
                answer.reason = std::string("No application is registered to open \"") + scheme +
                                ":\" addresses (" + error->message + ")";
            }
        }
        g_clear_error(&error);
        g_free(uri);
        return answer;
    }

    void explain(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }

    void warn(const char* message, const char* caption) override {
        if (!openDisplayWithin(message)) {
            std::fputs(warningLines(message).c_str(), stderr);
            return;
        }
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                                   GTK_BUTTONS_OK, "%s", message);
        gtk_window_set_title(GTK_WINDOW(dialog), caption);
        // GTK 3 no longer draws the icon of the message type by itself. The icon is loaded here so
        // that a desktop without icons or image loaders gets a box without it rather than an abort.
        GError* error = nullptr;
        GdkPixbuf* icon = gtk_icon_theme_load_icon(gtk_icon_theme_get_default(), "dialog-warning",
                                                   48, GTK_ICON_LOOKUP_FORCE_SIZE, &error);
        g_clear_error(&error);
        if (icon != nullptr) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog),
                                         gtk_image_new_from_pixbuf(icon));
            G_GNUC_END_IGNORE_DEPRECATIONS
            g_object_unref(icon);
        }
        gtk_widget_show_all(dialog);
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            argument += ' ';
        }
        argument += argv[i];
    }
    GioDesktop desktop;
    return sitelaunch::runLauncher(argument.c_str(), desktop);
}
