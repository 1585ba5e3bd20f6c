#include "app/resources.h"

#include <QPixmap>

#include "app/icons.h"
#include "app_ids/resource_ids.h"
#include "editor/tool_list.h"
#include "framework/command_ids.h"

namespace {

using K = QKeyCombination;
constexpr Qt::KeyboardModifier kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

MenuItemDef Item(const char* text, unsigned id) { return MenuItemDef{text, id, {}}; }
MenuItemDef Separator() { return MenuItemDef{}; }
MenuItemDef Popup(const char* text, std::vector<MenuItemDef> items) {
  return MenuItemDef{text, 0, std::move(items)};
}

// The canvas's View menu adds the zoom of the active picture.
MenuItemDef ViewMenu(bool canvas) {
  std::vector<MenuItemDef> items = {Item("&Toolbar", ID_VIEW_TOOLBAR), Item("&Status Bar", ID_VIEW_STATUS_BAR),
                                    Item("&Colours", ID_VIEW_COLOURS), Item("C&haracters", ID_VIEW_CHARACTERS),
                                    Item("&Participants", ID_VIEW_PARTICIPANTS), Item("Ch&at", ID_VIEW_CHAT),
                                    Item("&Undo History", ID_VIEW_UNDO_HISTORY),
                                    Separator(), Item("&Dark Interface", ID_VIEW_DARK_INTERFACE)};
  if (canvas)
    items.insert(items.end(), {Separator(), Item("Zoom &In\tCtrl++", ID_VIEW_ZOOM_IN),
                               Item("Zoom &Out\tCtrl+-", ID_VIEW_ZOOM_OUT),
                               Item("&Actual Size\tCtrl+0", ID_VIEW_ACTUAL_SIZE), Separator(),
                               Item("&Grid\tCtrl+'", ID_VIEW_GRID), Item("Gri&d Spacing...", ID_VIEW_GRID_SPACING),
                               Item("&Reference Image...", ID_VIEW_REFERENCE_IMAGE)});
  return Popup("&View", std::move(items));
}

MenuItemDef HelpMenu() {
  return Popup("&Help", {Item("&User Guide", ID_HELP_GUIDE), Item("&Keyboard Shortcuts", ID_HELP_SHORTCUTS),
                         Separator(), Item("&About Quorvel...", ID_APP_ABOUT)});
}

// Menu 128: while no picture is open.
MenuDef MainMenu() {
  return {
      Popup("&File", {Item("&New\tCtrl+N", ID_FILE_NEW), Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                      Item("Play Sess&ion...", ID_FILE_PLAY_SESSION), Separator(),
                      Item("P&rint Setup...", ID_FILE_PRINT_SETUP), Separator(),
                      Item("Recent File", ID_FILE_MRU_FILE1), Separator(),
                      Item("E&xit", ID_APP_EXIT)}),
      ViewMenu(false),
      HelpMenu(),
  };
}

// Shown after File while a picture is active. Redo and Select All take Ctrl+Shift with a
// letter: Ctrl with a letter alone types that control code.
MenuItemDef EditMenu() {
  return Popup("&Edit", {Item("&Undo\tCtrl+Z", ID_EDIT_UNDO), Item("&Redo\tCtrl+Shift+Z", ID_EDIT_REDO),
                         Separator(), Item("Cu&t\tCtrl+X", ID_EDIT_CUT), Item("&Copy\tCtrl+C", ID_EDIT_COPY),
                         Item("&Paste\tCtrl+V", ID_EDIT_PASTE), Item("&Delete\tDel", ID_EDIT_CLEAR),
                         Item("Paste &Transparent\tCtrl+Shift+V", ID_EDIT_PASTE_TRANSPARENT),
                         Separator(), Item("Select &All\tCtrl+Shift+A", ID_EDIT_SELECT_ALL), Separator(),
                         Item("Flip &Horizontally\tCtrl+Shift+H", ID_BLOCK_FLIP_HORIZONTAL),
                         Item("Flip &Vertically\tCtrl+Shift+J", ID_BLOCK_FLIP_VERTICAL),
                         Item("&Fill Block\tCtrl+Shift+Y", ID_BLOCK_FILL),
                         Item("Move Block &Up\tAlt+Up", ID_BLOCK_MOVE_UP),
                         Item("Move Block &Down\tAlt+Down", ID_BLOCK_MOVE_DOWN),
                         Item("Move Block &Left\tAlt+Left", ID_BLOCK_MOVE_LEFT),
                         Item("Move Block &Right\tAlt+Right", ID_BLOCK_MOVE_RIGHT)});
}

std::string ToolKeyText(char key) { return std::string("\tCtrl+Shift+") + key; }

// Made from the tool list: one item a tool, then the options the tools share.
MenuItemDef ToolsMenu() {
  std::vector<MenuItemDef> items;
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (std::size_t i = 0; i < tools.size(); ++i)
    items.push_back(Item((tools[i].name + ToolKeyText(tools[i].key)).c_str(), ID_TOOL_FIRST + static_cast<unsigned>(i)));
  items.push_back(Separator());
  items.push_back(Item(("&Filled" + ToolKeyText('G')).c_str(), ID_TOOL_FILLED));
  items.push_back(Item(("Half-Block &Pixels" + ToolKeyText('X')).c_str(), ID_TOOL_PIXELS));
  items.push_back(Item(("&Colours Only" + ToolKeyText('K')).c_str(), ID_TOOL_COLOURS_ONLY));
  items.push_back(Item(("&Single Box Lines" + ToolKeyText('O')).c_str(), ID_TOOL_BOX_SINGLE));
  // No key is left for it: Ctrl+Shift+W is Close.
  items.push_back(Item("&Double Box Lines", ID_TOOL_BOX_DOUBLE));
  items.push_back(Separator());
  items.push_back(Item("Mirror &Left-Right", ID_MIRROR_HORIZONTAL));
  items.push_back(Item("Mirror &Top-Bottom", ID_MIRROR_VERTICAL));
  items.push_back(Separator());
  items.push_back(Item(("&Next F-Key Set" + ToolKeyText('N')).c_str(), ID_NEXT_FKEY_SET));
  items.push_back(Item("S&wap Colours\tAlt+X", ID_SWAP_COLOURS));
  return Popup("&Tools", std::move(items));
}

// Menu 132: while a picture is active.
MenuDef CanvasMenu() {
  return {
      Popup("&File",
            {Item("&New\tCtrl+N", ID_FILE_NEW), Item("Load...\tCtrl+L", ID_LOAD_PICTURE),
             Item("&Open...\tCtrl+O", ID_FILE_OPEN), Item("&Close", ID_FILE_CLOSE),
             Item("&Save\tCtrl+S", ID_FILE_SAVE), Item("Save &As...", ID_FILE_SAVE_AS),
             Item("&Export as PNG...", ID_FILE_EXPORT_PNG), Item("Propert&ies...", ID_FILE_PROPERTIES),
             Item("Play Sess&ion...", ID_FILE_PLAY_SESSION),
             Separator(), Item("&Print...\tCtrl+P", ID_FILE_PRINT), Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
             Item("P&rint Setup...", ID_FILE_PRINT_SETUP), Separator(),
             Item("Sen&d...", ID_FILE_SEND_MAIL), Separator(), Item("Recent File", ID_FILE_MRU_FILE1),
             Separator(), Item("E&xit", ID_APP_EXIT)}),
      EditMenu(),
      Popup("&Canvas", {Item("Si&ze...", ID_CANVAS_SIZE), Item("Crop to Con&tent", ID_CANVAS_CROP),
                        Separator(), Item("&Start Server...", ID_START_SERVER),
                        Item("&Connect to Server...", ID_CONNECT_TO_SERVER),
                        Item("&Break Connection", ID_BREAK_CONNECTION),
                        Item("&Reconnect Now", ID_RECONNECT_NOW)}),
      ViewMenu(true),
      ToolsMenu(),
      Popup("Te&xt", {Item("&Big Letters...", ID_TEXT_BIG_LETTERS)}),
      Popup("&Window", {Item("&New Window", ID_WINDOW_NEW), Item("&Cascade", ID_WINDOW_CASCADE),
                        Item("&Tile", ID_WINDOW_TILE_HORZ), Item("&Arrange Icons", ID_WINDOW_ARRANGE)}),
      HelpMenu(),
  };
}

// Key table 128: every window.
AcceleratorTableDef MainKeys() {
  return {
      {K(kCtrl, Qt::Key_N), ID_FILE_NEW},          {K(kCtrl, Qt::Key_O), ID_FILE_OPEN},
      {K(kCtrl, Qt::Key_S), ID_FILE_SAVE},         {K(kCtrl, Qt::Key_P), ID_FILE_PRINT},
      {K(kCtrl, Qt::Key_Z), ID_EDIT_UNDO},         {K(kCtrl, Qt::Key_X), ID_EDIT_CUT},
      {K(kCtrl, Qt::Key_C), ID_EDIT_COPY},         {K(kCtrl, Qt::Key_V), ID_EDIT_PASTE},
      {K(kAlt, Qt::Key_Backspace), ID_EDIT_UNDO},  {K(kShift, Qt::Key_Delete), ID_EDIT_CUT},
      {K(kCtrl, Qt::Key_Insert), ID_EDIT_COPY},    {K(kShift, Qt::Key_Insert), ID_EDIT_PASTE},
      {K(kNone, Qt::Key_F6), ID_NEXT_PANE},        {K(kShift, Qt::Key_F6), ID_PREV_PANE},
      {K(kCtrl | kShift, Qt::Key_Z), ID_EDIT_REDO}, {K(kCtrl | kShift, Qt::Key_A), ID_EDIT_SELECT_ALL},
      // The desktop's keys where the control codes and the tools leave room (Ctrl+W and
      // Ctrl+Q type codes 23 and 17), with Shift as a terminal has them; the menus keep
      // their own texts.
      {K(kCtrl | kShift, Qt::Key_S), ID_FILE_SAVE_AS}, {K(kCtrl | kShift, Qt::Key_W), ID_FILE_CLOSE},
      {K(kCtrl | kShift, Qt::Key_Q), ID_APP_EXIT},
  };
}

// Key table 132: canvas windows, tried before table 128.
AcceleratorTableDef CanvasKeys() {
  AcceleratorTableDef t = {
      {K(kNone, Qt::Key_Up), ID_CURSOR_UP},
      {K(kNone, Qt::Key_Down), ID_CURSOR_DOWN},
      {K(kNone, Qt::Key_Left), ID_CURSOR_LEFT},
      {K(kNone, Qt::Key_Right), ID_CURSOR_RIGHT},
      {K(kNone, Qt::Key_Home), ID_ROW_START},
      {K(kNone, Qt::Key_End), ID_ROW_END},
      {K(kCtrl, Qt::Key_PageDown), ID_LAST_ROW},
      {K(kCtrl, Qt::Key_PageUp), ID_FIRST_ROW},
      {K(kCtrl, Qt::Key_Home), ID_FIRST_CELL},
      {K(kCtrl, Qt::Key_End), ID_LAST_CELL},
      {K(kNone, Qt::Key_PageDown), ID_PAGE_DOWN},
      {K(kNone, Qt::Key_PageUp), ID_PAGE_UP},
      {K(kNone, Qt::Key_Backspace), ID_BACKSPACE},
      {K(kNone, Qt::Key_Delete), ID_DELETE_CHAR},
      {K(kNone, Qt::Key_Return), ID_NEW_LINE},
      {K(kNone, Qt::Key_Enter), ID_NEW_LINE},  // the keypad's Enter is the same key here
      {K(kNone, Qt::Key_Insert), ID_TOGGLE_INSERT},
      {K(kCtrl, Qt::Key_Right), ID_NEXT_BACKGROUND},
      {K(kCtrl, Qt::Key_Left), ID_PREV_BACKGROUND},
      {K(kCtrl, Qt::Key_Up), ID_NEXT_FOREGROUND},
      {K(kCtrl, Qt::Key_Down), ID_PREV_FOREGROUND},
      {K(kCtrl, Qt::Key_L), ID_LOAD_PICTURE},  // as the menu's shortcut text promises
      // Shift with a movement key extends the selected block.
      {K(kShift, Qt::Key_Up), ID_EXTEND_UP},
      {K(kShift, Qt::Key_Down), ID_EXTEND_DOWN},
      {K(kShift, Qt::Key_Left), ID_EXTEND_LEFT},
      {K(kShift, Qt::Key_Right), ID_EXTEND_RIGHT},
      {K(kShift, Qt::Key_Home), ID_EXTEND_ROW_START},
      {K(kShift, Qt::Key_End), ID_EXTEND_ROW_END},
      {K(kCtrl | kShift, Qt::Key_PageDown), ID_EXTEND_LAST_ROW},
      {K(kCtrl | kShift, Qt::Key_PageUp), ID_EXTEND_FIRST_ROW},
      {K(kShift, Qt::Key_PageDown), ID_EXTEND_PAGE_DOWN},
      {K(kShift, Qt::Key_PageUp), ID_EXTEND_PAGE_UP},
      {K(kCtrl | kShift, Qt::Key_Home), ID_EXTEND_FIRST_CELL},
      {K(kCtrl | kShift, Qt::Key_End), ID_EXTEND_LAST_CELL},
      // Ctrl with + reaches the same zoom with or without Shift and from = on layouts
      // where + is shifted.
      {K(kCtrl, Qt::Key_Plus), ID_VIEW_ZOOM_IN},
      {K(kCtrl | kShift, Qt::Key_Plus), ID_VIEW_ZOOM_IN},
      {K(kCtrl, Qt::Key_Equal), ID_VIEW_ZOOM_IN},
      {K(kCtrl, Qt::Key_Minus), ID_VIEW_ZOOM_OUT},
      {K(kCtrl, Qt::Key_0), ID_VIEW_ACTUAL_SIZE},
      {K(kCtrl, Qt::Key_Apostrophe), ID_VIEW_GRID},
  };
  for (int i = 0; i < 12; ++i) {
    t.push_back({K(kNone, Qt::Key(Qt::Key_F1 + i)), ID_TYPE_F1 + i});
  }
  // The tools and their options: Ctrl+Shift with a letter, which types nothing.
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (std::size_t i = 0; i < tools.size(); ++i)
    t.push_back({K(kCtrl | kShift, Qt::Key(tools[i].key)), ID_TOOL_FIRST + static_cast<unsigned>(i)});
  const AcceleratorTableDef more = {
      {K(kCtrl | kShift, Qt::Key_G), ID_TOOL_FILLED},
      {K(kCtrl | kShift, Qt::Key_X), ID_TOOL_PIXELS},
      {K(kCtrl | kShift, Qt::Key_K), ID_TOOL_COLOURS_ONLY},
      {K(kCtrl | kShift, Qt::Key_O), ID_TOOL_BOX_SINGLE},
      {K(kCtrl | kShift, Qt::Key_N), ID_NEXT_FKEY_SET},
      {K(kCtrl | kShift, Qt::Key_V), ID_EDIT_PASTE_TRANSPARENT},
      {K(kCtrl | kShift, Qt::Key_H), ID_BLOCK_FLIP_HORIZONTAL},
      {K(kCtrl | kShift, Qt::Key_J), ID_BLOCK_FLIP_VERTICAL},
      {K(kCtrl | kShift, Qt::Key_Y), ID_BLOCK_FILL},
      {K(kAlt, Qt::Key_Up), ID_BLOCK_MOVE_UP},
      {K(kAlt, Qt::Key_Down), ID_BLOCK_MOVE_DOWN},
      {K(kAlt, Qt::Key_Left), ID_BLOCK_MOVE_LEFT},
      {K(kAlt, Qt::Key_Right), ID_BLOCK_MOVE_RIGHT},
      {K(kAlt, Qt::Key_X), ID_SWAP_COLOURS},
  };
  t.insert(t.end(), more.begin(), more.end());
  for (int i = 0; i < 10; ++i) {
    t.push_back({K(kAlt, Qt::Key(Qt::Key_F1 + i)), ID_ALT_F1 + i});
    t.push_back({K(kCtrl, Qt::Key(Qt::Key_F1 + i)), ID_CTRL_F1 + i});
  }
  return t;
}

ToolBarDef MainToolBar() {
  ToolBarDef bar = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
                    ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT, ID_SEPARATOR};
  for (std::size_t i = 0; i < CToolList::Tools().size(); ++i) bar.push_back(ID_TOOL_FIRST + static_cast<unsigned>(i));
  return bar;
}

struct StringDef {
  unsigned id;
  const char* text;
};

const StringDef kStrings[] = {
    {AFX_IDS_APP_TITLE, "Quorvel"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {IDR_MAINFRAME, "Quorvel"},
    {IDR_ANSITYPE, "\nAnsi\nAnsi\n\n\nAnsi.Document\nAnsi Document"},
    {ID_INDICATOR_POSITION, " "},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_SEND_MAIL, "Send the active document through electronic mail\nSend Mail"},
    {ID_FILE_EXPORT_PNG, "Save the picture as a PNG image\nExport as PNG"},
    {ID_FILE_PROPERTIES, "Show and edit the picture's title, author, group, date and comments\nProperties"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_EDIT_CLEAR, "Erase the selection\nDelete"},
    {ID_EDIT_SELECT_ALL, "Select the entire picture\nSelect All"},
    {ID_INDICATOR_INSERT, "OVR"},
    {ID_INDICATOR_CONNECTION, " "},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_HELP_GUIDE, "Read how to use the program\nUser Guide"},
    {ID_FILE_PLAY_SESSION, "Play a recorded session back\nPlay Session"},
    {ID_HELP_SHORTCUTS, "List every key and what it does\nKeyboard Shortcuts"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_COLOURS, "Show or hide the colour panel\nToggle Colours"},
    {ID_VIEW_CHARACTERS, "Show or hide the character panel\nToggle Characters"},
    {ID_VIEW_ZOOM_IN, "Draw the picture larger, up to four times its size\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Draw the picture smaller, down to its actual size\nZoom Out"},
    {ID_VIEW_ACTUAL_SIZE, "Draw the picture at its actual size\nActual Size"},
    {ID_VIEW_DARK_INTERFACE, "Use a dark look for the whole program, a dark grey around the picture\nDark Interface"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_INDICATOR_TOOL, " "},
    {ID_TOOL_FILLED, "Draw rectangles and ellipses filled or as outlines\nFilled"},
    {ID_TOOL_PIXELS, "Draw lines, shapes and fills in half-block pixels, two to a cell\nHalf-Block Pixels"},
    {ID_TOOL_COLOURS_ONLY, "Fill by colours only, keeping the characters\nColours Only"},
    {ID_TOOL_BOX_SINGLE, "Draw lines and rectangles in single box lines that join the lines they meet\nSingle Box Lines"},
    {ID_TOOL_BOX_DOUBLE, "Draw lines and rectangles in double box lines that join the lines they meet\nDouble Box Lines"},
    {ID_MIRROR_HORIZONTAL, "Draw mirrored about the picture's upright centre line\nMirror Left-Right"},
    {ID_MIRROR_VERTICAL, "Draw mirrored about the picture's level centre line\nMirror Top-Bottom"},
    {ID_NEXT_FKEY_SET, "Give F1 to F12 the next set of characters\nNext F-Key Set"},
    {ID_SWAP_COLOURS, "Swap the foreground and background colours\nSwap Colours"},
    {ID_EDIT_PASTE_TRANSPARENT, "Paste the Clipboard's cells, leaving the picture where they are blank\nPaste Transparent"},
    {ID_BLOCK_FLIP_HORIZONTAL, "Mirror the selection left to right\nFlip Horizontally"},
    {ID_BLOCK_FLIP_VERTICAL, "Mirror the selection top to bottom\nFlip Vertically"},
    {ID_BLOCK_FILL, "Fill the selection with the current character and colours\nFill Block"},
    {ID_BLOCK_MOVE_UP, "Move the selection one row up\nMove Block Up"},
    {ID_BLOCK_MOVE_DOWN, "Move the selection one row down\nMove Block Down"},
    {ID_BLOCK_MOVE_LEFT, "Move the selection one column left\nMove Block Left"},
    {ID_BLOCK_MOVE_RIGHT, "Move the selection one column right\nMove Block Right"},
    {ID_VIEW_PARTICIPANTS, "Show or hide the list of participants in a shared picture\nToggle Participants"},
    {ID_VIEW_CHAT, "Show or hide the chat of a shared picture\nToggle Chat"},
    {ID_VIEW_GRID, "Show or hide a grid over the picture in this window, every few cells\nGrid"},
    {ID_VIEW_GRID_SPACING, "Choose every how many cells the grid draws a line\nGrid Spacing"},
    {ID_VIEW_REFERENCE_IMAGE, "Show an image under the picture in this window, to draw after\nReference Image"},
    {ID_VIEW_UNDO_HISTORY, "Show or hide the list of steps that undo and redo go through\nToggle Undo History"},
    {ID_CANVAS_SIZE, "Change the picture's width and height, keeping the cells from the top-left\nSize"},
    {ID_TEXT_BIG_LETTERS, "Type a word at the cursor in big letters from a font of the era (.tdf)\nBig Letters"},
    {ID_CANVAS_CROP, "Drop the blank rows and columns at the right and bottom of the picture\nCrop to Content"},
};

struct KeyHelpDef {
  unsigned id;
  const char* text;
};

const KeyHelpDef kKeyHelp[] = {
    {ID_CURSOR_UP, "Move the cursor up one row"},
    {ID_CURSOR_DOWN, "Move the cursor down one row"},
    {ID_CURSOR_LEFT, "Move the cursor left one cell"},
    {ID_CURSOR_RIGHT, "Move the cursor right one cell"},
    {ID_ROW_START, "Move the cursor to the start of the row"},
    {ID_ROW_END, "Move the cursor to the end of the row"},
    {ID_LAST_ROW, "Move the cursor to the last row"},
    {ID_FIRST_ROW, "Move the cursor to the first row"},
    {ID_PAGE_DOWN, "Move the cursor down one page"},
    {ID_PAGE_UP, "Move the cursor up one page"},
    {ID_FIRST_CELL, "Move the cursor to the first cell of the picture"},
    {ID_LAST_CELL, "Move the cursor to the last cell of the picture"},
    {ID_EXTEND_UP, "Extend the block up one row"},
    {ID_EXTEND_DOWN, "Extend the block down one row"},
    {ID_EXTEND_LEFT, "Extend the block left one cell"},
    {ID_EXTEND_RIGHT, "Extend the block right one cell"},
    {ID_EXTEND_ROW_START, "Extend the block to the start of the row"},
    {ID_EXTEND_ROW_END, "Extend the block to the end of the row"},
    {ID_EXTEND_LAST_ROW, "Extend the block to the last row"},
    {ID_EXTEND_FIRST_ROW, "Extend the block to the first row"},
    {ID_EXTEND_PAGE_DOWN, "Extend the block down one page"},
    {ID_EXTEND_PAGE_UP, "Extend the block up one page"},
    {ID_EXTEND_FIRST_CELL, "Extend the block to the first cell of the picture"},
    {ID_EXTEND_LAST_CELL, "Extend the block to the last cell of the picture"},
    {ID_BACKSPACE, "Delete the character left of the cursor and close the gap in the row"},
    {ID_DELETE_CHAR, "Delete the character at the cursor and close the gap (with a block: erase it)"},
    {ID_NEW_LINE, "Go to the start of the next row; in insert mode insert a blank row"},
    {ID_TOGGLE_INSERT, "Switch between insert and overwrite (INS or OVR in the status bar)"},
    {ID_NEXT_BACKGROUND, "Step the background colour forward"},
    {ID_PREV_BACKGROUND, "Step the background colour back"},
    {ID_NEXT_FOREGROUND, "Step the foreground colour forward"},
    {ID_PREV_FOREGROUND, "Step the foreground colour back"},
    {ID_LOAD_PICTURE, "Read a picture file into the current window"},
    {ID_TYPE_F1, "Type a light shade"},
    {ID_TYPE_F2, "Type a medium shade"},
    {ID_TYPE_F3, "Type a dark shade"},
    {ID_TYPE_F4, "Type a full block"},
    {ID_TYPE_F5, "Type a full block"},
    {ID_NEXT_PANE, "Nothing: there are no split windows"},
    {ID_PREV_PANE, "Nothing: there are no split windows"},
};

}  // namespace

const char* CommandKeyHelp(unsigned id) {
  for (const KeyHelpDef& help : kKeyHelp) {
    if (help.id == id) return help.text;
  }
  if (id >= ID_TYPE_F6 && id <= ID_TYPE_F12) return "Type a light shade";
  if (id >= ID_ALT_F1 && id <= ID_CTRL_F10) return "Nothing: kept free";
  return nullptr;
}

void LoadQuorvelResources(CResourceTable& table) {
  table.AddMenu(IDR_MAINFRAME, MainMenu());
  table.AddMenu(IDR_ANSITYPE, CanvasMenu());
  table.AddAccelerators(IDR_MAINFRAME, MainKeys());
  table.AddAccelerators(IDR_ANSITYPE, CanvasKeys());
  table.AddToolBar(IDR_MAINFRAME, MainToolBar());
  for (const StringDef& s : kStrings) table.AddString(s.id, s.text);
  for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
    table.AddString(id, "Open this document");
  }
  for (const IconDef& icon : QuorvelIcons()) {
    table.AddIcon(icon.id, QIcon(QPixmap(icon.xpm)));
  }
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (std::size_t i = 0; i < tools.size(); ++i) {
    const unsigned id = ID_TOOL_FIRST + static_cast<unsigned>(i);
    table.AddIcon(id, QIcon(QPixmap(tools[i].icon)));
    table.AddString(id, std::string(tools[i].hint) + "\n" + tools[i].name);
  }
}
