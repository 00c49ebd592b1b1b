// Linux entry point. The shell has split the command line already, so the argument is the
// program's arguments joined by single spaces; a single argument stays byte for byte.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "launcher.h"

namespace {

// Shell-convention answers, so that the shared decision reads them as on Windows.
constexpr std::int32_t kAccepted = 33;
constexpr std::int32_t kRefused = 0;

class GioDesktop final : public sitelaunch::Desktop {
public:
    std::int32_t open(const char* item) override {
        // Text with a scheme is a URI for that scheme's default handler. Anything else is a path
        // relative to the current directory; it is never parsed as an option, so "-x" is a name.
        gchar* uri = nullptr;
        if (g_uri_peek_scheme(item) != nullptr) {
            uri = g_strdup(item);
        } else {
            GFile* file = g_file_new_for_commandline_arg(item);
            uri = g_file_get_uri(file);
            g_object_unref(file);
        }
        // Returns once the handler has been started or activated; the opened application is not
        // waited for.
        GError* error = nullptr;
        const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
        g_clear_error(&error);
        g_free(uri);
        return launched ? kAccepted : kRefused;
    }

    void warn(const char* message, const char* caption) override {
        // No GTK options are taken from the command line: an argument is never an option here.
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fprintf(stderr, "%s\n", message);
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
