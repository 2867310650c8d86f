// The menu bar: its table of menus, drawing, keys and clicks.
#include "shell/terminal/menu_bar.h"

#include <cctype>
#include <cstring>

#include "resources/resource.h"
#include "shell/terminal/curses_layer.h"
#include "shell/terminal/key_scan.h"

// The first value is the open menu's index in `menus`, -1 while none is open; the second is the
// highlighted item. MenuKey and MenuClick index `menus` with the first unchecked, so they may be
// called only while a menu is open.
MenuBar menuBar = {-1, 0};

namespace {

struct MenuItem {
    const char *text;  // '&' marks the mnemonic
    int32_t command;
};

struct Menu {
    const char *title;
    int column;  // where the title starts on the menu bar
    const MenuItem *items;
    int count;
};

const MenuItem optionsItems[] = {{"&Run Tests...", IDM_RUN_TESTS},
                                 {"&Display Results...", IDM_DISPLAY_RESULTS},
                                 {"&Exit...", IDM_EXIT}};
const MenuItem helpItems[] = {{"&About The Test...", IDM_ABOUT}};
// Columns and counts are kept by hand: "  Options" takes columns 0 to 8 without its '&', so Help
// starts at 9. A longer title or a new item means changing these numbers too.
const Menu menus[] = {{"  &Options", 0, optionsItems, 3}, {"  &Help", 9, helpItems, 1}};
const int menuCount = 2;

bool IsEnter(int key) {
    return key == '\n' || key == '\r' || key == keyEnter;
}

bool Within(int at, int first, int count) {
    return at >= first && at < first + count;
}

// Gives the letter in upper case, or '\0' when there is no mark or nothing follows it; callers
// rule out key 0, so '\0' matches no key.
char Mnemonic(const char *text) {
    const char *mark = std::strchr(text, '&');
    return mark && mark[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(mark[1])))
                           : '\0';
}

// The open pop-up's box: it hangs from row 2, under its title; its items start on row 3.
struct MenuBox {
    int x;
    int width;  // the frame included
};

MenuBox MenuBoxOf(int index) {
    const Menu &menu = menus[index];
    int widest = 0;
    for (int i = 0; i < menu.count; ++i) {
        if (MnemonicWidth(menu.items[i].text) > widest) widest = MnemonicWidth(menu.items[i].text);
    }
    // The 4 covers both sides of the frame and a blank inside each: "Display Results..." is 18
    // columns, so the Options box is 22 wide.
    return MenuBox{menu.column, widest + 4};
}

// Closes the pop-up and gives the command of its item `item`.
int32_t Choose(int item) {
    // The command is read before CloseMenu sets the open index to -1, which would index outside
    // the table.
    const int32_t command = menus[menuBar.open].items[item].command;
    CloseMenu();
    return command;
}

}  // namespace

void OpenMenu(int index) {
    menuBar.open = index;
    menuBar.item = 0;
}

void CloseMenu() {
    menuBar.open = -1;
}

int MenuByMnemonic(int key) {
    for (int m = 0; m < menuCount; ++m) {
        // The range check keeps curses codes and keys with altFlag away from toupper, which is
        // defined only for unsigned char values and EOF.
        if (key > 0 && key < 256 && Mnemonic(menus[m].title) == std::toupper(key)) return m;
    }
    return -1;
}

// The pop-up's top edge lies on the dialog's top rule, so no line shows twice; where its
// sides meet the rule they join it.
void DrawMenuBar(bool joinDialog) {
    const int columns = ScreenColumns();
    Fill(1, 0, columns, plainText);
    for (int m = 0; m < menuCount; ++m) {
        PutMnemonic(1, menus[m].column, menus[m].title,
                    m == menuBar.open ? reverseText : plainText);
    }
    if (menuBar.open < 0) return;
    const Menu &menu = menus[menuBar.open];
    const MenuBox box = MenuBoxOf(menuBar.open);
    const int right = box.x + box.width - 1;
    DrawFrame(2, box.x, menu.count + 2, box.width, nullptr, plainText);
    for (int i = 0; i < menu.count; ++i) {
        const TextStyle style = i == menuBar.item ? reverseText : plainText;
        Fill(3 + i, box.x + 1, box.width - 2, style);
        PutMnemonic(3 + i, box.x + 2, menu.items[i].text, style);
    }
    // Without a dialog there is no rule to join, and a right side beyond the last column has no
    // place for a T.
    if (!joinDialog || right >= columns) return;
    // At column 0 no rule comes in from the left, so the Options box keeps its corner there and
    // gets a T only at column 21.
    if (box.x > 0) PutTeeDown(2, box.x);
    PutTeeDown(2, right);
}

// Returns the command chosen, or 0 when the key only moved, switched or closed the menu or meant
// nothing, so no item may have command 0.
int32_t MenuKey(int key) {
    const Menu &menu = menus[menuBar.open];
    switch (key) {
        case keyLeft:
            // Adding menuCount first keeps the remainder from going negative: from menu 0, (0 + 2
            // - 1) % 2 gives 1, the last menu.
            OpenMenu((menuBar.open + menuCount - 1) % menuCount);
            return 0;
        case keyRight:
            OpenMenu((menuBar.open + 1) % menuCount);
            return 0;
        case keyUp:
            menuBar.item = (menuBar.item + menu.count - 1) % menu.count;
            return 0;
        case keyDown:
            menuBar.item = (menuBar.item + 1) % menu.count;
            return 0;
        case escapeKey:
        case keyF10:
            CloseMenu();
            return 0;
        default:
            break;
    }
    if (IsEnter(key)) return Choose(menuBar.item);
    // Alt with a letter picks among the menu titles, never the items; a letter that no title has
    // leaves the pop-up as it is.
    if (key & altFlag) {
        int other = MenuByMnemonic(key & ~altFlag);
        if (other >= 0) OpenMenu(other);
        return 0;
    }
    for (int i = 0; i < menu.count; ++i) {
        if (key > 0 && key < 256 && Mnemonic(menu.items[i].text) == std::toupper(key))
            return Choose(i);
    }
    return 0;
}

int MenuTitleAt(int y, int x) {
    if (y != 1) return -1;
    for (int m = 0; m < menuCount; ++m) {
        // The blanks before a title count as part of it, so Help answers to columns 9 to 14.
        if (Within(x, menus[m].column, MnemonicWidth(menus[m].title))) return m;
    }
    return -1;
}

int32_t MenuClick(int y, int x) {
    const Menu &menu = menus[menuBar.open];
    const MenuBox box = MenuBoxOf(menuBar.open);
    // The frame is left out: row 4 inside the Options box chooses item 1, while a click on the
    // border falls through and closes the menu, as does one on the open menu's own title.
    if (Within(y, 3, menu.count) && Within(x, box.x + 1, box.width - 2)) {
        menuBar.item = y - 3;
        return Choose(y - 3);
    }
    const int title = MenuTitleAt(y, x);
    if (title >= 0 && title != menuBar.open) {
        OpenMenu(title);
    } else {
        CloseMenu();
    }
    return 0;
}
