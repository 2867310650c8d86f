// The templates check: the three dialog templates, the menu and the icon read back from the
// program file and compared with what the resource script must hold.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "resources/program_text.h"
#include "resources/resource.h"
#include "scenarios.h"

namespace {

// --- The resources as linked into the program ----------------------------------------------

struct ControlTemplate {
    std::string className;  // upper case; the predefined classes by name
    std::string text;
    // Signed, so that the -1 given to static controls compares equal on both sides.
    int id;
    int x, y, cx, cy;
    DWORD style;
};

// Serves both sides of the comparison: filled from the resource by ReadDialogTemplate, or written
// out by hand as the expected dialog.
struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;
    std::string menu, className, caption;
    std::vector<ControlTemplate> controls;
};

// Narrows each 16-bit unit to one char by a plain cast, so it suits only texts whose characters
// fit in a char. The cursor ends just past the terminating zero; an empty text still uses up that
// one word.
std::string ReadWideText(const WORD **cursor) {
    std::string text;
    while (**cursor) text += static_cast<char>(*(*cursor)++);
    ++*cursor;
    return text;
}

// A text or, after 0xFFFF, an ordinal; ordinals of the predefined classes become their names.
std::string ReadNameOrOrdinal(const WORD **cursor) {
    // An absent menu, class or caption is a single zero word, which takes this path and comes back
    // as an empty string.
    if (**cursor != 0xFFFF) return ReadWideText(cursor);
    WORD ordinal = (*cursor)[1];
    *cursor += 2;
    static const char *const classes[] = {"BUTTON",  "EDIT",      "STATIC",
                                          "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    // For example 0x82 gives classes[2], "STATIC". An ordinal outside the six comes back as "#"
    // and its decimal value, so it still shows up readably in a mismatch.
    if (ordinal >= 0x80 && ordinal <= 0x85) return classes[ordinal - 0x80];
    return "#" + std::to_string(ordinal);
}

// Walks the variable-length template with one cursor, so every field has to be read in its stored
// order, even those of no interest. On false, the dialog may be untouched or only partly filled.
bool ReadDialogTemplate(HMODULE module, const char *name, DialogTemplate *dialog) {
    HRSRC found = FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!found) return false;
    // The pointer leads into the loaded module, so there is nothing to release here, but it is
    // valid only while the module stays loaded.
    const WORD *cursor = static_cast<const WORD *>(LockResource(LoadResource(module, found)));
    const DLGTEMPLATE *head = reinterpret_cast<const DLGTEMPLATE *>(cursor);
    dialog->style = head->style;
    dialog->x = head->x;
    dialog->y = head->y;
    dialog->cx = head->cx;
    dialog->cy = head->cy;
    cursor = reinterpret_cast<const WORD *>(head + 1);
    dialog->menu = ReadNameOrOrdinal(&cursor);
    dialog->className = ReadNameOrOrdinal(&cursor);
    dialog->caption = ReadWideText(&cursor);
    // With a font, further fields would follow the caption and the loop below would take them for
    // the first control. Such a template is refused, which the caller reports as missing "without
    // a font".
    if (dialog->style & DS_SETFONT) return false;
    for (int i = 0; i < head->cdit; ++i) {
        cursor = reinterpret_cast<const WORD *>((reinterpret_cast<UINT_PTR>(cursor) + 3) & ~3u);
        const DLGITEMTEMPLATE *item = reinterpret_cast<const DLGITEMTEMPLATE *>(cursor);
        ControlTemplate control;
        control.style = item->style;
        control.x = item->x;
        control.y = item->y;
        control.cx = item->cx;
        control.cy = item->cy;
        // The id is stored as an unsigned word; going through short turns 0xFFFF back into -1.
        control.id = static_cast<short>(item->id);
        cursor = reinterpret_cast<const WORD *>(item + 1);
        control.className = ReadNameOrOrdinal(&cursor);
        control.text = ReadNameOrOrdinal(&cursor);
        // Steps over the control's creation data. With a count of 0 this is 1 + (0 + 1) / 2 = 1,
        // just the count word itself.
        cursor += 1 + (*cursor + 1) / 2;
        dialog->controls.push_back(control);
    }
    return true;
}

// A mismatch does not stop the comparison, so one run can report several differences; it returns
// early only where the later checks would have nothing sound to compare.
void CheckDialogTemplate(HMODULE module, const char *name, const DialogTemplate &expected) {
    DialogTemplate shown;
    if (!Check(ReadDialogTemplate(module, name, &shown), "no dialog template %s without a font",
               name)) {
        return;
    }
    Check(shown.style == expected.style, "%s: style %08lx, expected %08lx", name, shown.style,
          expected.style);
    Check(shown.x == expected.x && shown.y == expected.y && shown.cx == expected.cx &&
              shown.cy == expected.cy,
          "%s: at %d, %d size %d x %d", name, shown.x, shown.y, shown.cx, shown.cy);
    // Tested against empty rather than against expected, whose menu and className are not looked
    // at.
    Check(shown.menu.empty() && shown.className.empty(), "%s: a menu or class of its own", name);
    Check(shown.caption == expected.caption, "%s: caption %s", name, Quoted(shown.caption).c_str());
    // The loop below indexes both lists with the same i, so unequal sizes must not reach it.
    if (!Check(shown.controls.size() == expected.controls.size(), "%s: %d controls, expected %d",
               name, static_cast<int>(shown.controls.size()),
               static_cast<int>(expected.controls.size()))) {
        return;
    }
    for (size_t i = 0; i < shown.controls.size(); ++i) {
        const ControlTemplate &a = shown.controls[i];
        const ControlTemplate &b = expected.controls[i];
        // Compared by position: the same controls in another order count as a mismatch.
        Check(a.className == b.className && a.text == b.text && a.id == b.id && a.x == b.x &&
                  a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.style == b.style,
              "%s control %d: %s %s id %d at %d, %d size %d x %d style %08lx; expected %s %s "
              "id %d at %d, %d size %d x %d style %08lx",
              name, static_cast<int>(i), a.className.c_str(), Quoted(a.text).c_str(), a.id, a.x,
              a.y, a.cx, a.cy, a.style, b.className.c_str(), Quoted(b.text).c_str(), b.id, b.x, b.y,
              b.cx, b.cy, b.style);
    }
}

// The part common to DIALOG_8 and DIALOG_9, which differ in caption, height and list ids. Further
// controls are appended by the caller and so come after these four.
DialogTemplate PanelTemplate(const char *caption, int height, int resultsId, int notesId) {
    const DWORD group = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                       LBS_USETABSTOPS | LBS_NOTIFY;
    // Each list lies inside its group box: the results list ends at 15 + 115 = 130, its box at 5 +
    // 130 = 135.
    return {0x10C80484,
            1,
            1,
            320,
            height,
            "",
            "",
            caption,
            {{"BUTTON", " Results", IDC_GROUP_BOX, 5, 5, 310, 130, group},
             {"LISTBOX", "", resultsId, 10, 15, 300, 115, list},
             {"BUTTON", " Notes", IDC_GROUP_BOX, 5, 140, 310, 40, group},
             {"LISTBOX", "", notesId, 10, 150, 300, 25, list}}};
}

}  // namespace

// The three dialog templates, the menu and the icon, read from the program file itself.
void ScenarioTemplates() {
    // Loading as a data file gives access to the resources without running any of the program's
    // code.
    HMODULE module = LoadLibraryExA(driven.exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!Check(module != nullptr, "cannot load %s as data", driven.exePath.c_str())) Finish();

    DialogTemplate about = {0x10C80084, 22, 17, 200, 150, "", "", " About The Program", {}};
    for (int i = 0; i < 13; ++i) {
        // The first three lines start at 5, 14 and 23; the fourth at 7 + 27 = 34, leaving a gap of
        // 2 after the heading lines. The last starts at 115 and ends at 124, above the button at
        // 130.
        about.controls.push_back({"STATIC", aboutLines[i], -1, 0, (i < 3 ? 5 : 7) + 9 * i, 200, 9,
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER});
    }
    about.controls.push_back({"BUTTON", "OK", IDOK, 81, 130, 32, 14,
                              WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON});
    // For an SS_ICON control the text is the name of an icon resource, the one checked at the end
    // of this function.
    about.controls.push_back(
        {"STATIC", "GenericIcon", -1, 5, 5, 10, 10, WS_CHILD | WS_VISIBLE | SS_ICON});
    CheckDialogTemplate(module, "AboutBox", about);

    // Taller by 15 than the log dialog below, to make room for the button row.
    DialogTemplate panel = PanelTemplate(" Test Panel", 210, IDC_PANEL_RESULTS, IDC_PANEL_NOTES);
    const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    panel.controls.push_back({"BUTTON", "Run Tests", IDC_PANEL_RUN, 213, 183, 41, 15, push});
    panel.controls.push_back({"BUTTON", "Exit", IDC_PANEL_EXIT, 254, 183, 41, 15, push});
    CheckDialogTemplate(module, "DIALOG_8", panel);
    CheckDialogTemplate(module, "DIALOG_9",
                        PanelTemplate(" Tests Running Log", 195, IDC_LOG_RESULTS, IDC_LOG_NOTES));

    struct Item {
        int popup;
        const char *text;
        UINT id;
    };
    // Within one pop-up, the order of the rows is the order expected in the menu.
    static const Item items[] = {{0, "&Run Tests...", IDM_RUN_TESTS},
                                 {0, "&Display Results...", IDM_DISPLAY_RESULTS},
                                 {0, "&Exit...", IDM_EXIT},
                                 {1, "&About The Test...", IDM_ABOUT}};
    static const char *const popups[] = {"  &Options", "  &Help"};
    HMENU menu = LoadMenuA(module, "GenericMenu");
    if (Check(menu && GetMenuItemCount(menu) == 2, "no menu GenericMenu with two pop-ups")) {
        for (int p = 0; p < 2; ++p) {
            char text[128] = "";
            // Pop-ups are looked up by position. If the lookup fails, text stays empty and the
            // comparison reports it.
            GetMenuStringA(menu, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
            Check(strcmp(text, popups[p]) == 0, "pop-up %d is %s", p, Quoted(text).c_str());
        }
        // Counts the rows already matched per pop-up: Options takes positions 0, 1, 2 and Help
        // takes 0, leaving {3, 1} as the expected item counts.
        int position[2] = {0, 0};
        for (const Item &item : items) {
            HMENU popup = GetSubMenu(menu, item.popup);
            int at = position[item.popup]++;
            char text[128] = "";
            GetMenuStringA(popup, static_cast<UINT>(at), text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(popup, static_cast<UINT>(at), MF_BYPOSITION);
            Check(strcmp(text, item.text) == 0 && GetMenuItemID(popup, at) == item.id &&
                      (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0,
                  "menu item %s (id %u, state %x), expected %s (id %u)", Quoted(text).c_str(),
                  GetMenuItemID(popup, at), state, item.text, item.id);
        }
        // Catches extra items at the end of a pop-up, which the loop over the table would not
        // visit.
        for (int p = 0; p < 2; ++p) {
            Check(GetMenuItemCount(GetSubMenu(menu, p)) == position[p], "pop-up %d has %d items", p,
                  GetMenuItemCount(GetSubMenu(menu, p)));
        }
    }

    HRSRC group = FindResourceA(module, "GenericIcon", reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
    if (Check(group != nullptr, "no icon GenericIcon")) {
        const BYTE *dir = static_cast<const BYTE *>(LockResource(LoadResource(module, group)));
        // GRPICONDIR: reserved, type, count; then per image width, height, colours, ...
        WORD count = *reinterpret_cast<const WORD *>(dir + 4);
        // The first image entry starts at byte 6, after three words of header: width, height and
        // colour count are bytes 6, 7 and 8.
        Check(count == 1 && dir[6] == 32 && dir[7] == 32 && dir[8] == 16,
              "GenericIcon: %u images, the first %u x %u in %u colours", count, dir[6], dir[7],
              dir[8]);
    }
    // Comes last because dir points into the module.
    FreeLibrary(module);
}
