// The settings program: one small dialog that switches whether the installed game's full
// screen uses the highest refresh rate, and writes the game's configuration file back on OK.

#include "tools/gtk/message_box.h"
#include "tools/settings/settings_file.h"

#include <gtk/gtk.h>

namespace {

using tavolle::settings::OpenResult;
using tavolle::settings::SettingsFile;

constexpr const char* kCaption = "Tavolle ～Brindel Oakmoor～ Vestry 动作设定";
constexpr const char* kMaxRefreshLabel = "全屏时将屏幕刷新率调整为最大";

struct SettingsDialog {
    SettingsFile file;
    GtkWidget* window = nullptr;
    GtkWidget* maxRefresh = nullptr;
};

void onToggled(GtkToggleButton* box, gpointer data) {
    static_cast<SettingsDialog*>(data)->file.setMaxRefreshRate(gtk_toggle_button_get_active(box));
}

void onOk(GtkButton*, gpointer data) {
    auto* dialog = static_cast<SettingsDialog*>(data);
    if (!dialog->file.save())
        tavolle::gtk::showMessage(GTK_WINDOW(dialog->window),
                                  tavolle::settings::kSaveFailedMessage);
    gtk_widget_destroy(dialog->window);
}

void onCancel(GtkButton*, gpointer data) {
    gtk_widget_destroy(static_cast<SettingsDialog*>(data)->window);
}

void build(SettingsDialog& dialog) {
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    gtk_window_set_title(window, kCaption);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), 10);
    g_signal_connect(dialog.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_container_add(GTK_CONTAINER(window), rows);

    // The box shows the value as it is in the file and changes it only when clicked.
    dialog.maxRefresh = gtk_check_button_new_with_label(kMaxRefreshLabel);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(dialog.maxRefresh),
                                 dialog.file.maxRefreshRate());
    g_signal_connect(dialog.maxRefresh, "toggled", G_CALLBACK(onToggled), &dialog);
    gtk_box_pack_start(GTK_BOX(rows), dialog.maxRefresh, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* ok = gtk_button_new_with_label("OK");
    GtkWidget* cancel = gtk_button_new_with_label("取消");
    gtk_widget_set_size_request(ok, 75, -1);
    gtk_widget_set_size_request(cancel, 75, -1);
    g_signal_connect(ok, "clicked", G_CALLBACK(onOk), &dialog);
    g_signal_connect(cancel, "clicked", G_CALLBACK(onCancel), &dialog);
    gtk_box_pack_start(GTK_BOX(buttons), ok, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), cancel, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(rows), buttons, FALSE, FALSE, 0);

    gtk_widget_show_all(dialog.window);
    gtk_widget_grab_focus(dialog.maxRefresh);
}

} // namespace

int main() {
    gtk_init(nullptr, nullptr);
    SettingsDialog dialog;
    dialog.file = SettingsFile::openInstalled();
    if (dialog.file.result() != OpenResult::Opened) {
        // A file of another format is left alone without a word; the other failures say why.
        const auto message = tavolle::settings::openMessage(dialog.file.result());
        if (!message.empty()) tavolle::gtk::showMessage(nullptr, message);
        return 0;
    }
    build(dialog);
    gtk_main();
    return 0;
}
