// The font program: a dialog that lists the installed Chinese families and writes the chosen
// one into the game program's file as the game's built-in text face.

#include "platform/font.h"
#include "platform/gbk.h"
#include "tools/font/default_face_writer.h"
#include "tools/gtk/message_box.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace tavolle;

constexpr const char* kCaption = "TavolleKN Font Selection";
// Fills the preview until a row is selected, when the sample text takes its place.
constexpr const char* kNotice = "在本程序中修改字体后请到游戏中再次修改方能生效";
constexpr const char* kSample = "Pellan Hall Pellandor 2007";

// Each row holds the same name twice: UTF-8 for display and GBK for writing to the program file.
enum Column { ColumnShown, ColumnGbk, ColumnCount };

// Shared by the signal handlers, which receive its address, so it must outlive the window. The
// widget pointers are of no use once the window is destroyed; main reads only selected and write
// after that.
struct FontDialog {
    GtkWidget* window = nullptr;
    GtkWidget* list = nullptr;
    GtkWidget* preview = nullptr;
    // Stays at the fallback if the player confirms without selecting a row.
    std::string selected{font::kFallbackFace}; // GBK
    // Set only by the OK button, so closing the window any other way changes nothing.
    bool write = false;
};

// The preview text in a face (UTF-8 family; empty: the desktop's own) at a point size.
void showPreview(GtkWidget* label, const char* text, const std::string& family, int points) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes ownership of each attribute inserted, so only the list itself is released
    // below.
    if (!family.empty()) pango_attr_list_insert(attributes, pango_attr_family_new(family.c_str()));
    // Pango counts sizes in 1024ths of a point: 15 points are passed as 15360.
    pango_attr_list_insert(attributes, pango_attr_size_new(points * PANGO_SCALE));
    gtk_label_set_text(GTK_LABEL(label), text);
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    // The label holds its own reference to the list, so this drops only ours.
    pango_attr_list_unref(attributes);
}

void onSelection(GtkTreeSelection* selection, gpointer data) {
    auto* dialog = static_cast<FontDialog*>(data);
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    // The signal can also arrive with nothing selected; the last choice is then kept.
    if (!gtk_tree_selection_get_selected(selection, &model, &row)) return;
    gchar* shown = nullptr;
    gchar* gbk = nullptr;
    // Returns newly allocated copies of both strings, which is why they are freed at the end.
    gtk_tree_model_get(model, &row, ColumnShown, &shown, ColumnGbk, &gbk, -1);
    // The GBK bytes are kept for the file, while the preview gets the UTF-8 name that Pango
    // expects.
    dialog->selected = gbk ? gbk : "";
    showPreview(dialog->preview, kSample, shown ? shown : "", 15);
    g_free(shown);
    g_free(gbk);
}

// Only records the decision. Destroying the window ends the main loop, and main then does the
// writing.
void onOk(GtkButton*, gpointer data) {
    auto* dialog = static_cast<FontDialog*>(data);
    dialog->write = true;
    gtk_widget_destroy(dialog->window);
}

// Leaves write false, so main returns without touching the game program.
void onQuit(GtkButton*, gpointer data) {
    gtk_widget_destroy(static_cast<FontDialog*>(data)->window);
}

// Builds the scrolling list of families and returns the scroller for build to pack; the tree view
// itself is kept in the dialog so that it can take the focus later.
GtkWidget* faceList(FontDialog& dialog) {
    // GBK names travel as the bytes of a string column; GTK shows the UTF-8 column.
    GtkListStore* store = gtk_list_store_new(ColumnCount, G_TYPE_STRING, G_TYPE_STRING);
    for (const std::string& face : font::offeredFaces(platform::fontService().families())) {
        GtkTreeIter row;
        gtk_list_store_append(store, &row);
        // The store copies both strings, so the temporary UTF-8 conversion may end with this
        // statement. The -1 closes the argument list.
        gtk_list_store_set(store, &row, ColumnShown, platform::gbkToUtf8(face).c_str(), ColumnGbk,
                           face.c_str(), -1);
    }
    dialog.list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The view keeps its own reference, so the store now lives exactly as long as something uses
    // it.
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(dialog.list), FALSE);
    gtk_tree_view_append_column(
        GTK_TREE_VIEW(dialog.list),
        gtk_tree_view_column_new_with_attributes("", gtk_cell_renderer_text_new(), "text",
                                                 ColumnShown, nullptr));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(dialog.list));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    // The handler draws into dialog.preview, which build creates only after this function returns,
    // so no row may be selected before then.
    g_signal_connect(selection, "changed", G_CALLBACK(onSelection), &dialog);

    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    // No sideways scrolling: the list is as wide as its names need, and only its height is
    // limited.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_widget_set_size_request(scroller, 260, 225);
    gtk_container_add(GTK_CONTAINER(scroller), dialog.list);
    return scroller;
}

// Creates the widgets and connects them to the dialog, but runs nothing; main starts the loop.
void build(FontDialog& dialog) {
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    gtk_window_set_title(window, kCaption);
    gtk_window_set_icon_name(window, "preferences-desktop-font");
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), 10);
    // OK, Quit and the window's own close button all end in this signal, so the main loop stops in
    // every case.
    g_signal_connect(dialog.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
    gtk_container_add(GTK_CONTAINER(window), rows);
    gtk_box_pack_start(GTK_BOX(rows), faceList(dialog), TRUE, TRUE, 0);

    dialog.preview = gtk_label_new(nullptr);
    gtk_label_set_line_wrap(GTK_LABEL(dialog.preview), TRUE);
    gtk_label_set_justify(GTK_LABEL(dialog.preview), GTK_JUSTIFY_CENTER);
    gtk_label_set_max_width_chars(GTK_LABEL(dialog.preview), 20);
    gtk_widget_set_size_request(dialog.preview, 260, 50);
    // The empty family leaves the notice in the desktop's own font.
    showPreview(dialog.preview, kNotice, "", 12);
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(frame), dialog.preview);
    gtk_box_pack_start(GTK_BOX(rows), frame, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 40);
    gtk_widget_set_halign(buttons, GTK_ALIGN_CENTER);
    GtkWidget* ok = gtk_button_new_with_label("确定");
    GtkWidget* quit = gtk_button_new_with_label("退出");
    gtk_widget_set_size_request(ok, 75, -1);
    gtk_widget_set_size_request(quit, 75, -1);
    // Required before the button can become the window's default below.
    gtk_widget_set_can_default(ok, TRUE);
    g_signal_connect(ok, "clicked", G_CALLBACK(onOk), &dialog);
    g_signal_connect(quit, "clicked", G_CALLBACK(onQuit), &dialog);
    gtk_box_pack_start(GTK_BOX(buttons), ok, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(buttons), quit, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(rows), buttons, FALSE, FALSE, 0);

    gtk_widget_show_all(dialog.window);
    // Done last because the button must already sit inside the window to become its default.
    gtk_widget_grab_default(ok);
    gtk_widget_grab_focus(dialog.list);
}

} // namespace

// Checks that the game program can be changed, runs the dialog, and writes the chosen face after
// the dialog has closed.
int main() {
    // A game installed for all users cannot be changed by the player: said at once, before a
    // face is chosen for nothing, on standard error and, with a display, in a box.
    const std::filesystem::path program = font::gameProgramBeside();
    if (font::existsButNotWritable(program)) {
        const std::string message = font::notWritableMessage(program);
        std::fprintf(stderr, "font: %s\n", message.c_str());
        // Unlike gtk_init, this returns false without a display instead of ending the program, so
        // the message on standard error is enough there.
        if (gtk_init_check(nullptr, nullptr))
            gtk::showMessage(nullptr, message, std::string(font::kGameProgramName));
        return 1;
    }
    gtk_init(nullptr, nullptr);
    FontDialog dialog;
    build(dialog);
    // Blocks until the window is destroyed.
    gtk_main();
    if (!dialog.write) return 0;

    // The dialog is gone; the outcome is told in a box of its own, captioned with the file.
    const std::string caption(font::kGameProgramName);
    switch (font::writeDefaultFace(program, dialog.selected)) {
    case font::WriteResult::Written:
        break;
    // Permission is checked again at the time of writing, as it may have changed while the dialog
    // was open.
    case font::WriteResult::NotWritable:
        std::fprintf(stderr, "font: %s\n", font::notWritableMessage(program).c_str());
        gtk::showMessage(nullptr, font::notWritableMessage(program), caption);
        break;
    case font::WriteResult::OpenFailed:
        gtk::showMessage(nullptr, font::kOpenFailedMessage, caption);
        break;
    case font::WriteResult::WriteFailed:
        gtk::showMessage(nullptr, font::kWriteFailedMessage, caption);
        break;
    }
    return 0;
}
