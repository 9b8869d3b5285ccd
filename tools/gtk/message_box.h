#pragma once
// A modal message box with one OK button for the companion programs' GTK dialogs.

#include <gtk/gtk.h>

#include <string>
#include <string_view>

namespace tavolle::gtk {

// Shows `text` (UTF-8) over `owner` (may be null) with `caption` as its title (empty: none)
// and returns when the player closes it.
inline void showMessage(GtkWindow* owner, std::string_view text, std::string_view caption = {}) {
    const std::string message(text);
    GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), std::string(caption).c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

} // namespace tavolle::gtk
