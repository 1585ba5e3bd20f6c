/*
 * Builds the program's menus, key tables, toolbar, strings and icons in code and hands them to a
 * resource table. LoadQuorvelResources is the way in; it registers one set for the main frame and
 * a second menu and key table for picture windows. The drawing tools are written out nowhere here:
 * menu, keys, toolbar, hints and icons each walk CToolList::Tools() and give the tool at index i
 * the command ID_TOOL_FIRST + i, so that number ties them together. CommandKeyHelp answers
 * separately, with a sentence for keys that mostly have no menu item.
 */
#include "app/resources.h"

#include <QCoreApplication>
#include <QPixmap>

#include "app/icons.h"
#include "app_ids/resource_ids.h"
#include "editor/tool_list.h"
#include "framework/command_ids.h"

namespace {

using K = QKeyCombination;
// Short names that keep the key tables readable. QKeyCombination takes the modifiers first and the
// key second, and kNone is written out for plain keys so that each row has the same shape. Two of
// them joined with | give Qt's flag type, as in kCtrl | kShift.
constexpr Qt::KeyboardModifier kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

// The menus' texts, in the user's language: tr() finds them under this class's name.
class CQuorvelResources {
  Q_DECLARE_TR_FUNCTIONS(CQuorvelResources)

 public:
  static MenuDef MainMenu();
  static MenuDef CanvasMenu();
  static std::string KeyHelp(unsigned id);
  static void AddStrings(CResourceTable& table);

 private:
  static MenuItemDef ViewMenu(bool canvas);
  static MenuItemDef HelpMenu();
  static MenuItemDef EditMenu();
  static MenuItemDef ToolsMenu();
  static QString ToolKeyText(char key);
};

// A command item: it carries an id and no children. In the text, & marks the letter that picks the
// item in an open menu, and what follows \t is the shortcut shown at the right. That shortcut is
// only text; the key works because MainKeys or CanvasKeys binds it, so the two must be changed
// together.
MenuItemDef Item(const QString& text, unsigned id) { return MenuItemDef{text.toStdString(), id, {}}; }
// A default item, with no text and no children, stands for the dividing line.
MenuItemDef Separator() { return MenuItemDef{}; }
// A submenu has the id 0, since it sends no command itself, and holds its items as children. The
// list is taken by value and moved in, so a caller that built it piece by piece can hand it over
// without a copy.
MenuItemDef Popup(const QString& text, std::vector<MenuItemDef> items) {
  return MenuItemDef{text.toStdString(), 0, std::move(items)};
}

// The canvas's View menu adds the zoom of the active picture.
MenuItemDef CQuorvelResources::ViewMenu(bool canvas) {
  // These items appear in both menus. Without a picture the menu ends after these 9 entries, the
  // separator included; with one, 8 more follow, for 17 in all.
  std::vector<MenuItemDef> items = {Item(tr("&Toolbar"), ID_VIEW_TOOLBAR), Item(tr("&Status Bar"), ID_VIEW_STATUS_BAR),
                                    Item(tr("&Colours"), ID_VIEW_COLOURS), Item(tr("C&haracters"), ID_VIEW_CHARACTERS),
                                    Item(tr("&Participants"), ID_VIEW_PARTICIPANTS), Item(tr("Ch&at"), ID_VIEW_CHAT),
                                    Item(tr("&Undo History"), ID_VIEW_UNDO_HISTORY),
                                    Separator(), Item(tr("&Dark Interface"), ID_VIEW_DARK_INTERFACE)};
  if (canvas)
    items.insert(items.end(), {Separator(), Item(tr("Zoom &In\tCtrl++"), ID_VIEW_ZOOM_IN),
                               Item(tr("Zoom &Out\tCtrl+-"), ID_VIEW_ZOOM_OUT),
                               Item(tr("&Actual Size\tCtrl+0"), ID_VIEW_ACTUAL_SIZE), Separator(),
                               Item(tr("&Grid\tCtrl+'"), ID_VIEW_GRID),
                               Item(tr("Gri&d Spacing..."), ID_VIEW_GRID_SPACING),
                               Item(tr("&Reference Image..."), ID_VIEW_REFERENCE_IMAGE)});
  return Popup(tr("&View"), std::move(items));
}

MenuItemDef CQuorvelResources::HelpMenu() {
  return Popup(tr("&Help"), {Item(tr("&User Guide"), ID_HELP_GUIDE), Item(tr("&Keyboard Shortcuts"), ID_HELP_SHORTCUTS),
                             Separator(), Item(tr("&About Quorvel..."), ID_APP_ABOUT)});
}

// Menu 128: while no picture is open.
MenuDef CQuorvelResources::MainMenu() {
  // Only commands that make sense without a document are listed: there is no Save, Close or Print.
  // Recent File is a single item with the first of the recent file ids, although AddStrings
  // supplies a string for the whole range.
  return {
      Popup(tr("&File"), {Item(tr("&New\tCtrl+N"), ID_FILE_NEW), Item(tr("&Open...\tCtrl+O"), ID_FILE_OPEN),
                          Item(tr("Play Sess&ion..."), ID_FILE_PLAY_SESSION), Separator(),
                          Item(tr("P&rint Setup..."), ID_FILE_PRINT_SETUP), Separator(),
                          Item(tr("Recent File"), ID_FILE_MRU_FILE1), Separator(),
                          Item(tr("E&xit"), ID_APP_EXIT)}),
      ViewMenu(false),
      HelpMenu(),
  };
}

// Shown after File while a picture is active. Redo and Select All take Ctrl+Shift with a
// letter: Ctrl with a letter alone types that control code.
MenuItemDef CQuorvelResources::EditMenu() {
  // Undo, Redo, Cut, Copy, Paste and Select All have their keys in MainKeys; the transparent paste
  // and the block commands have theirs in CanvasKeys. The other keys that MainKeys gives to undo
  // and the clipboard, such as Alt+Backspace and Shift+Insert, are not shown here.
  return Popup(tr("&Edit"), {Item(tr("&Undo\tCtrl+Z"), ID_EDIT_UNDO), Item(tr("&Redo\tCtrl+Shift+Z"), ID_EDIT_REDO),
                             Separator(), Item(tr("Cu&t\tCtrl+X"), ID_EDIT_CUT),
                             Item(tr("&Copy\tCtrl+C"), ID_EDIT_COPY),
                             Item(tr("&Paste\tCtrl+V"), ID_EDIT_PASTE), Item(tr("&Delete\tDel"), ID_EDIT_CLEAR),
                             Item(tr("Paste &Transparent\tCtrl+Shift+V"), ID_EDIT_PASTE_TRANSPARENT),
                             Separator(), Item(tr("Select &All\tCtrl+Shift+A"), ID_EDIT_SELECT_ALL), Separator(),
                             Item(tr("Flip &Horizontally\tCtrl+Shift+H"), ID_BLOCK_FLIP_HORIZONTAL),
                             Item(tr("Flip &Vertically\tCtrl+Shift+J"), ID_BLOCK_FLIP_VERTICAL),
                             Item(tr("&Fill Block\tCtrl+Shift+Y"), ID_BLOCK_FILL),
                             Item(tr("Move Block &Up\tAlt+Up"), ID_BLOCK_MOVE_UP),
                             Item(tr("Move Block &Down\tAlt+Down"), ID_BLOCK_MOVE_DOWN),
                             Item(tr("Move Block &Left\tAlt+Left"), ID_BLOCK_MOVE_LEFT),
                             Item(tr("Move Block &Right\tAlt+Right"), ID_BLOCK_MOVE_RIGHT)});
}

// Gives the shortcut part of a menu text, tab included, ready to append to a name: 'G' becomes
// "\tCtrl+Shift+G". The whole pattern goes through tr(), so a translation can name the modifier
// keys in its own way, but it has to keep %1 and the tab.
QString CQuorvelResources::ToolKeyText(char key) { return tr("\tCtrl+Shift+%1").arg(QChar(key)); }

// Made from the tool list: one item a tool, then the options the tools share.
MenuItemDef CQuorvelResources::ToolsMenu() {
  std::vector<MenuItemDef> items;
  const std::vector<CToolDef>& tools = CToolList::Tools();
  // The position in the list becomes the command id, so the first tool gets ID_TOOL_FIRST and the
  // third ID_TOOL_FIRST + 2. CanvasKeys, MainToolBar, AddStrings and LoadQuorvelResources count
  // the same way; skipping or sorting tools in one of them would put a wrong name, key or picture
  // on a command.
  for (std::size_t i = 0; i < tools.size(); ++i)
    items.push_back(Item(QString::fromStdString(CToolList::Name(tools[i])) + ToolKeyText(tools[i].key),
                         ID_TOOL_FIRST + static_cast<unsigned>(i)));
  items.push_back(Separator());
  // The letters from here on are typed by hand and are repeated in the second list of CanvasKeys.
  // A letter changed in one place only would make the menu show a key that does something else.
  items.push_back(Item(tr("&Filled") + ToolKeyText('G'), ID_TOOL_FILLED));
  items.push_back(Item(tr("Half-Block &Pixels") + ToolKeyText('X'), ID_TOOL_PIXELS));
  items.push_back(Item(tr("&Colours Only") + ToolKeyText('K'), ID_TOOL_COLOURS_ONLY));
  items.push_back(Item(tr("&Single Box Lines") + ToolKeyText('O'), ID_TOOL_BOX_SINGLE));
  // No key is left for it: Ctrl+Shift+W is Close.
  items.push_back(Item(tr("&Double Box Lines"), ID_TOOL_BOX_DOUBLE));
  items.push_back(Separator());
  items.push_back(Item(tr("Mirror &Left-Right"), ID_MIRROR_HORIZONTAL));
  items.push_back(Item(tr("Mirror &Top-Bottom"), ID_MIRROR_VERTICAL));
  items.push_back(Separator());
  items.push_back(Item(tr("&Next F-Key Set") + ToolKeyText('N'), ID_NEXT_FKEY_SET));
  items.push_back(Item(tr("S&wap Colours\tAlt+S"), ID_SWAP_COLOURS));
  return Popup(tr("&Tools"), std::move(items));
}

// Menu 132: while a picture is active.
MenuDef CQuorvelResources::CanvasMenu() {
  // The order of this list is the order of the menu bar. The marked letters of the eight titles
  // differ (F, E, C, V, T, X, W, H), which is why Text is marked at its x: Tools already has the
  // T. A new title needs a letter that is still free.
  return {
      Popup(tr("&File"),
            {Item(tr("&New\tCtrl+N"), ID_FILE_NEW), Item(tr("Load...\tCtrl+L"), ID_LOAD_PICTURE),
             Item(tr("&Open...\tCtrl+O"), ID_FILE_OPEN), Item(tr("&Close"), ID_FILE_CLOSE),
             Item(tr("&Save\tCtrl+S"), ID_FILE_SAVE), Item(tr("Save &As..."), ID_FILE_SAVE_AS),
             Item(tr("&Export as PNG..."), ID_FILE_EXPORT_PNG), Item(tr("Propert&ies..."), ID_FILE_PROPERTIES),
             Item(tr("Play Sess&ion..."), ID_FILE_PLAY_SESSION),
             Separator(), Item(tr("&Print...\tCtrl+P"), ID_FILE_PRINT),
             Item(tr("Print Pre&view"), ID_FILE_PRINT_PREVIEW),
             Item(tr("P&rint Setup..."), ID_FILE_PRINT_SETUP), Separator(),
             Item(tr("Sen&d..."), ID_FILE_SEND_MAIL), Separator(), Item(tr("Recent File"), ID_FILE_MRU_FILE1),
             Separator(), Item(tr("E&xit"), ID_APP_EXIT)}),
      EditMenu(),
      Popup(tr("&Canvas"), {Item(tr("Si&ze..."), ID_CANVAS_SIZE), Item(tr("Crop to Con&tent"), ID_CANVAS_CROP),
                            Separator(), Item(tr("&Start Server..."), ID_START_SERVER),
                            Item(tr("&Connect to Server..."), ID_CONNECT_TO_SERVER),
                            Item(tr("&Break Connection"), ID_BREAK_CONNECTION),
                            Item(tr("&Reconnect Now"), ID_RECONNECT_NOW)}),
      ViewMenu(true),
      ToolsMenu(),
      Popup(tr("Te&xt"), {Item(tr("&Big Letters..."), ID_TEXT_BIG_LETTERS)}),
      Popup(tr("&Window"), {Item(tr("&New Window"), ID_WINDOW_NEW), Item(tr("&Cascade"), ID_WINDOW_CASCADE),
                            Item(tr("&Tile"), ID_WINDOW_TILE_HORZ), Item(tr("&Arrange Icons"), ID_WINDOW_ARRANGE)}),
      HelpMenu(),
  };
}

// Key table 128: every window.
AcceleratorTableDef MainKeys() {
  // Undo, cut, copy and paste are bound twice, to the Ctrl+letter keys and to the older
  // Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert. Since the canvas table is tried
  // first, a combination added there hides the same one here while a picture window is active.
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
  // The modifiers split the movement keys into groups. The plain arrows move the cursor, Shift
  // extends the block, Ctrl steps the colours and Alt, further down, moves the block. As Ctrl with
  // an arrow is taken by the colours, the jumps to the first and last row sit on Ctrl+PageUp and
  // Ctrl+PageDown. Plain Delete sends ID_DELETE_CHAR, not the menu's ID_EDIT_CLEAR.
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
  // Qt numbers its function keys in sequence, and the command ids have to do the same: i = 0 binds
  // F1 to ID_TYPE_F1, and i = 11 binds F12 to the id 11 higher, which KeyHelp knows as
  // ID_TYPE_F12.
  for (int i = 0; i < 12; ++i) {
    t.push_back({K(kNone, Qt::Key(Qt::Key_F1 + i)), ID_TYPE_F1 + i});
  }
  // The tools and their options: Ctrl+Shift with a letter, which types nothing.
  const std::vector<CToolDef>& tools = CToolList::Tools();
  // A letter's Qt key code equals its capital ASCII code, so the tool's key can be cast directly,
  // but it must be a capital: 'B' is 0x42, the same as Qt::Key_B. It must also differ from the
  // Ctrl+Shift letters bound elsewhere, which are G, X, K, O, N, V, H, J and Y in the list below
  // and Z, A, S, W and Q in MainKeys.
  for (std::size_t i = 0; i < tools.size(); ++i)
    t.push_back({K(kCtrl | kShift, Qt::Key(tools[i].key)), ID_TOOL_FIRST + static_cast<unsigned>(i)});
  // Kept apart from the first list because the tools come from a loop, and joined to the table
  // right after it. Each of these commands also has an item in the Edit or Tools menu, whose text
  // shows the same key.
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
      {K(kAlt, Qt::Key_S), ID_SWAP_COLOURS},
  };
  t.insert(t.end(), more.begin(), more.end());
  // Ten keys here, not twelve as above: F11 and F12 are bound only without a modifier. Both runs
  // of ids must be consecutive, so that i = 9 reaches F10 in each; KeyHelp describes the two runs
  // together as one range.
  for (int i = 0; i < 10; ++i) {
    t.push_back({K(kAlt, Qt::Key(Qt::Key_F1 + i)), ID_ALT_F1 + i});
    t.push_back({K(kCtrl, Qt::Key(Qt::Key_F1 + i)), ID_CTRL_F1 + i});
  }
  return t;
}

// The fixed buttons come first and end with a separator, so the tools appended after it form their
// own group. The buttons carry only command ids; for the tools, the icon is registered under the
// same id by LoadQuorvelResources.
ToolBarDef MainToolBar() {
  ToolBarDef bar = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
                    ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT, ID_SEPARATOR};
  for (std::size_t i = 0; i < CToolList::Tools().size(); ++i) bar.push_back(ID_TOOL_FIRST + static_cast<unsigned>(i));
  return bar;
}

// Pairs a command or resource id with a text that lives as long as the program, since the tables
// below hold string literals. Whether the text is translated is decided by the code that reads a
// table: kNames is added as it stands, while the other tables pass through tr().
struct StringDef {
  unsigned id;
  const char* text;
};

// The program's name, the document type's fields (names, not words) and the panes that
// their commands fill: these stay as they are in every language.
const StringDef kNames[] = {
    {AFX_IDS_APP_TITLE, "Quorvel"},
    {IDR_MAINFRAME, "Quorvel"},
    {IDR_ANSITYPE, "\nAnsi\nAnsi\n\n\nAnsi.Document\nAnsi Document"},
    {ID_INDICATOR_POSITION, " "},
    {ID_INDICATOR_CONNECTION, " "},
    {ID_INDICATOR_TOOL, " "},
};

// Fills in the strings that belong to the commands, in the language in force at this moment. The
// translated text is what gets stored, so a translator has to be installed before this runs; one
// installed later does not change the entries already made.
void CQuorvelResources::AddStrings(CResourceTable& table) {
  // QT_TR_NOOP only marks a text for the translation tools and leaves it in English, which lets
  // the table be static and be set up once. Command texts have two parts split by \n, a full
  // sentence for the status bar and a short name, as in MFC. A translation must keep that newline.
  static const StringDef kStrings[] = {
      {AFX_IDS_IDLEMESSAGE, QT_TR_NOOP("Ready")},
      {ID_INDICATOR_CAPS, QT_TR_NOOP("CAP")},
      {ID_INDICATOR_NUM, QT_TR_NOOP("NUM")},
      {ID_INDICATOR_SCRL, QT_TR_NOOP("SCRL")},
      {ID_FILE_NEW, QT_TR_NOOP("Create a new document\nNew")},
      {ID_FILE_OPEN, QT_TR_NOOP("Open an existing document\nOpen")},
      {ID_FILE_CLOSE, QT_TR_NOOP("Close the active document\nClose")},
      {ID_FILE_SAVE, QT_TR_NOOP("Save the active document\nSave")},
      {ID_FILE_SAVE_AS, QT_TR_NOOP("Save the active document with a new name\nSave As")},
      {ID_FILE_PRINT_SETUP, QT_TR_NOOP("Change the printer and printing options\nPrint Setup")},
      {ID_FILE_PRINT, QT_TR_NOOP("Print the active document\nPrint")},
      {ID_FILE_PRINT_PREVIEW, QT_TR_NOOP("Display full pages\nPrint Preview")},
      {ID_FILE_SEND_MAIL, QT_TR_NOOP("Send the active document through electronic mail\nSend Mail")},
      {ID_FILE_EXPORT_PNG, QT_TR_NOOP("Save the picture as a PNG image\nExport as PNG")},
      {ID_FILE_PROPERTIES,
       QT_TR_NOOP("Show and edit the picture's title, author, group, date and comments\nProperties")},
      {ID_EDIT_COPY, QT_TR_NOOP("Copy the selection and put it on the Clipboard\nCopy")},
      {ID_EDIT_CUT, QT_TR_NOOP("Cut the selection and put it on the Clipboard\nCut")},
      {ID_EDIT_PASTE, QT_TR_NOOP("Insert Clipboard contents\nPaste")},
      {ID_EDIT_UNDO, QT_TR_NOOP("Undo the last action\nUndo")},
      {ID_EDIT_REDO, QT_TR_NOOP("Redo the previously undone action\nRedo")},
      {ID_EDIT_CLEAR, QT_TR_NOOP("Erase the selection\nDelete")},
      {ID_EDIT_SELECT_ALL, QT_TR_NOOP("Select the entire picture\nSelect All")},
      {ID_INDICATOR_INSERT, QT_TR_NOOP("OVR")},
      {ID_WINDOW_NEW, QT_TR_NOOP("Open another window for the active document\nNew Window")},
      {ID_WINDOW_ARRANGE, QT_TR_NOOP("Arrange icons at the bottom of the window\nArrange Icons")},
      {ID_WINDOW_CASCADE, QT_TR_NOOP("Arrange windows so they overlap\nCascade Windows")},
      {ID_WINDOW_TILE_HORZ, QT_TR_NOOP("Arrange windows as non-overlapping tiles\nTile Windows")},
      {ID_APP_ABOUT, QT_TR_NOOP("Display program information, version number and copyright\nAbout")},
      {ID_HELP_GUIDE, QT_TR_NOOP("Read how to use the program\nUser Guide")},
      {ID_FILE_PLAY_SESSION, QT_TR_NOOP("Play a recorded session back\nPlay Session")},
      {ID_HELP_SHORTCUTS, QT_TR_NOOP("List every key and what it does\nKeyboard Shortcuts")},
      {ID_APP_EXIT, QT_TR_NOOP("Quit the application; prompts to save documents\nExit")},
      {ID_NEXT_PANE, QT_TR_NOOP("Switch to the next window pane\nNext Pane")},
      {ID_PREV_PANE, QT_TR_NOOP("Switch back to the previous window pane\nPrevious Pane")},
      {ID_VIEW_TOOLBAR, QT_TR_NOOP("Show or hide the toolbar\nToggle ToolBar")},
      {ID_VIEW_COLOURS, QT_TR_NOOP("Show or hide the colour panel\nToggle Colours")},
      {ID_VIEW_CHARACTERS, QT_TR_NOOP("Show or hide the character panel\nToggle Characters")},
      {ID_VIEW_ZOOM_IN, QT_TR_NOOP("Draw the picture larger, up to four times its size\nZoom In")},
      {ID_VIEW_ZOOM_OUT, QT_TR_NOOP("Draw the picture smaller, down to its actual size\nZoom Out")},
      {ID_VIEW_ACTUAL_SIZE, QT_TR_NOOP("Draw the picture at its actual size\nActual Size")},
      {ID_VIEW_DARK_INTERFACE,
       QT_TR_NOOP("Use a dark look for the whole program, a dark grey around the picture\nDark Interface")},
      {ID_VIEW_STATUS_BAR, QT_TR_NOOP("Show or hide the status bar\nToggle StatusBar")},
      {ID_TOOL_FILLED, QT_TR_NOOP("Draw rectangles and ellipses filled or as outlines\nFilled")},
      {ID_TOOL_PIXELS,
       QT_TR_NOOP("Draw lines, shapes and fills in half-block pixels, two to a cell\nHalf-Block Pixels")},
      {ID_TOOL_COLOURS_ONLY, QT_TR_NOOP("Fill by colours only, keeping the characters\nColours Only")},
      {ID_TOOL_BOX_SINGLE,
       QT_TR_NOOP("Draw lines and rectangles in single box lines that join the lines they meet\nSingle Box Lines")},
      {ID_TOOL_BOX_DOUBLE,
       QT_TR_NOOP("Draw lines and rectangles in double box lines that join the lines they meet\nDouble Box Lines")},
      {ID_MIRROR_HORIZONTAL, QT_TR_NOOP("Draw mirrored about the picture's upright centre line\nMirror Left-Right")},
      {ID_MIRROR_VERTICAL, QT_TR_NOOP("Draw mirrored about the picture's level centre line\nMirror Top-Bottom")},
      {ID_NEXT_FKEY_SET, QT_TR_NOOP("Give F1 to F12 the next set of characters\nNext F-Key Set")},
      {ID_SWAP_COLOURS, QT_TR_NOOP("Swap the foreground and background colours\nSwap Colours")},
      {ID_EDIT_PASTE_TRANSPARENT,
       QT_TR_NOOP("Paste the Clipboard's cells, leaving the picture where they are blank\nPaste Transparent")},
      {ID_BLOCK_FLIP_HORIZONTAL, QT_TR_NOOP("Mirror the selection left to right\nFlip Horizontally")},
      {ID_BLOCK_FLIP_VERTICAL, QT_TR_NOOP("Mirror the selection top to bottom\nFlip Vertically")},
      {ID_BLOCK_FILL, QT_TR_NOOP("Fill the selection with the current character and colours\nFill Block")},
      {ID_BLOCK_MOVE_UP, QT_TR_NOOP("Move the selection one row up\nMove Block Up")},
      {ID_BLOCK_MOVE_DOWN, QT_TR_NOOP("Move the selection one row down\nMove Block Down")},
      {ID_BLOCK_MOVE_LEFT, QT_TR_NOOP("Move the selection one column left\nMove Block Left")},
      {ID_BLOCK_MOVE_RIGHT, QT_TR_NOOP("Move the selection one column right\nMove Block Right")},
      {ID_VIEW_PARTICIPANTS,
       QT_TR_NOOP("Show or hide the list of participants in a shared picture\nToggle Participants")},
      {ID_VIEW_CHAT, QT_TR_NOOP("Show or hide the chat of a shared picture\nToggle Chat")},
      {ID_VIEW_GRID, QT_TR_NOOP("Show or hide a grid over the picture in this window, every few cells\nGrid")},
      {ID_VIEW_GRID_SPACING, QT_TR_NOOP("Choose every how many cells the grid draws a line\nGrid Spacing")},
      {ID_VIEW_REFERENCE_IMAGE,
       QT_TR_NOOP("Show an image under the picture in this window, to draw after\nReference Image")},
      {ID_VIEW_UNDO_HISTORY,
       QT_TR_NOOP("Show or hide the list of steps that undo and redo go through\nToggle Undo History")},
      {ID_CANVAS_SIZE, QT_TR_NOOP("Change the picture's width and height, keeping the cells from the top-left\nSize")},
      {ID_TEXT_BIG_LETTERS,
       QT_TR_NOOP("Type a word at the cursor in big letters from a font of the era (.tdf)\nBig Letters")},
      {ID_CANVAS_CROP,
       QT_TR_NOOP("Drop the blank rows and columns at the right and bottom of the picture\nCrop to Content")},
  };
  for (const StringDef& s : kStrings) table.AddString(s.id, tr(s.text).toStdString());
  // The range includes its last id, and all recent file commands share one text, which has no
  // short name after a newline.
  for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
    table.AddString(id, tr("Open this document").toStdString());
  }
  const std::vector<CToolDef>& tools = CToolList::Tools();
  // Follows the two-part form of the table above: the tool's hint is the sentence and its name the
  // short part. The tool list supplies both, so a new tool needs no entry in kStrings.
  for (std::size_t i = 0; i < tools.size(); ++i)
    table.AddString(ID_TOOL_FIRST + static_cast<unsigned>(i),
                    CToolList::Hint(tools[i]) + "\n" + CToolList::Name(tools[i]));
}

// Describes a command in one sentence, without the short name that the strings above carry. The
// table is searched first, then the two ranges of function keys, and an id found in neither gives
// an empty string. Ordinary menu commands such as ID_FILE_NEW end there, as their text is in the
// string table. The translation is made at each call, so it follows the translator installed at
// that time.
std::string CQuorvelResources::KeyHelp(unsigned id) {
  static const StringDef kKeyHelp[] = {
      {ID_CURSOR_UP, QT_TR_NOOP("Move the cursor up one row")},
      {ID_CURSOR_DOWN, QT_TR_NOOP("Move the cursor down one row")},
      {ID_CURSOR_LEFT, QT_TR_NOOP("Move the cursor left one cell")},
      {ID_CURSOR_RIGHT, QT_TR_NOOP("Move the cursor right one cell")},
      {ID_ROW_START, QT_TR_NOOP("Move the cursor to the start of the row")},
      {ID_ROW_END, QT_TR_NOOP("Move the cursor to the end of the row")},
      {ID_LAST_ROW, QT_TR_NOOP("Move the cursor to the last row")},
      {ID_FIRST_ROW, QT_TR_NOOP("Move the cursor to the first row")},
      {ID_PAGE_DOWN, QT_TR_NOOP("Move the cursor down one page")},
      {ID_PAGE_UP, QT_TR_NOOP("Move the cursor up one page")},
      {ID_FIRST_CELL, QT_TR_NOOP("Move the cursor to the first cell of the picture")},
      {ID_LAST_CELL, QT_TR_NOOP("Move the cursor to the last cell of the picture")},
      {ID_EXTEND_UP, QT_TR_NOOP("Extend the block up one row")},
      {ID_EXTEND_DOWN, QT_TR_NOOP("Extend the block down one row")},
      {ID_EXTEND_LEFT, QT_TR_NOOP("Extend the block left one cell")},
      {ID_EXTEND_RIGHT, QT_TR_NOOP("Extend the block right one cell")},
      {ID_EXTEND_ROW_START, QT_TR_NOOP("Extend the block to the start of the row")},
      {ID_EXTEND_ROW_END, QT_TR_NOOP("Extend the block to the end of the row")},
      {ID_EXTEND_LAST_ROW, QT_TR_NOOP("Extend the block to the last row")},
      {ID_EXTEND_FIRST_ROW, QT_TR_NOOP("Extend the block to the first row")},
      {ID_EXTEND_PAGE_DOWN, QT_TR_NOOP("Extend the block down one page")},
      {ID_EXTEND_PAGE_UP, QT_TR_NOOP("Extend the block up one page")},
      {ID_EXTEND_FIRST_CELL, QT_TR_NOOP("Extend the block to the first cell of the picture")},
      {ID_EXTEND_LAST_CELL, QT_TR_NOOP("Extend the block to the last cell of the picture")},
      {ID_BACKSPACE, QT_TR_NOOP("Delete the character left of the cursor and close the gap in the row")},
      {ID_DELETE_CHAR, QT_TR_NOOP("Delete the character at the cursor and close the gap (with a block: erase it)")},
      {ID_NEW_LINE, QT_TR_NOOP("Go to the start of the next row; in insert mode insert a blank row")},
      {ID_TOGGLE_INSERT, QT_TR_NOOP("Switch between insert and overwrite (INS or OVR in the status bar)")},
      {ID_NEXT_BACKGROUND, QT_TR_NOOP("Step the background colour forward")},
      {ID_PREV_BACKGROUND, QT_TR_NOOP("Step the background colour back")},
      {ID_NEXT_FOREGROUND, QT_TR_NOOP("Step the foreground colour forward")},
      {ID_PREV_FOREGROUND, QT_TR_NOOP("Step the foreground colour back")},
      {ID_LOAD_PICTURE, QT_TR_NOOP("Read a picture file into the current window")},
      {ID_TYPE_F1, QT_TR_NOOP("Type a light shade")},
      {ID_TYPE_F2, QT_TR_NOOP("Type a medium shade")},
      {ID_TYPE_F3, QT_TR_NOOP("Type a dark shade")},
      {ID_TYPE_F4, QT_TR_NOOP("Type a full block")},
      {ID_TYPE_F5, QT_TR_NOOP("Type a full block")},
      {ID_NEXT_PANE, QT_TR_NOOP("Nothing: there are no split windows")},
      {ID_PREV_PANE, QT_TR_NOOP("Nothing: there are no split windows")},
  };
  // The first match wins, so an id belongs in the table once; a second entry for it would never be
  // reached.
  for (const StringDef& help : kKeyHelp) {
    if (help.id == id) return tr(help.text).toStdString();
  }
  // F1 to F5 have their own entries and have been answered by now, so one text covers the seven
  // keys left, F6 to F12. A key that gets a text of its own can simply be added to the table,
  // which is searched before this range.
  if (id >= ID_TYPE_F6 && id <= ID_TYPE_F12) return tr("Type a light shade").toStdString();
  // A single test spans the Alt and the Ctrl keys, so it relies on the Alt ids being numbered
  // before the Ctrl ids. A command whose id is placed between ID_ALT_F1 and ID_CTRL_F10 would get
  // this answer too, unless the table names it.
  if (id >= ID_ALT_F1 && id <= ID_CTRL_F10) return tr("Nothing: kept free").toStdString();
  return {};
}

}  // namespace

// The class is local to this file, so this function is what the rest of the program can call for
// its key texts.
std::string CommandKeyHelp(unsigned id) { return CQuorvelResources::KeyHelp(id); }

// Run this after the application object exists, because QPixmap needs it, and after the translator
// is installed, because menus and strings are translated while they are built. The menu and the
// key table of one window type share an id: IDR_MAINFRAME for the frame, IDR_ANSITYPE for picture
// windows. The toolbar is registered for the frame alone.
void LoadQuorvelResources(CResourceTable& table) {
  table.AddMenu(IDR_MAINFRAME, CQuorvelResources::MainMenu());
  table.AddMenu(IDR_ANSITYPE, CQuorvelResources::CanvasMenu());
  table.AddAccelerators(IDR_MAINFRAME, MainKeys());
  table.AddAccelerators(IDR_ANSITYPE, CanvasKeys());
  table.AddToolBar(IDR_MAINFRAME, MainToolBar());
  // Added without tr(), so the names stay the same in all languages. The document type's entry is
  // one string whose fields are told apart by newlines, so even an empty field keeps its place.
  for (const StringDef& s : kNames) table.AddString(s.id, s.text);
  CQuorvelResources::AddStrings(table);
  // Icons that carry their own id come from the icon list; those of the tools are added after
  // them.
  for (const IconDef& icon : QuorvelIcons()) {
    table.AddIcon(icon.id, QIcon(QPixmap(icon.xpm)));
  }
  const std::vector<CToolDef>& tools = CToolList::Tools();
  // The tools' pictures are part of the tool list and carry no id there, so the id is counted from
  // the position, the same number that the menu item, the key and the toolbar button use. This
  // completes a tool: an entry in the list is enough to give it all of them.
  for (std::size_t i = 0; i < tools.size(); ++i)
    table.AddIcon(ID_TOOL_FIRST + static_cast<unsigned>(i), QIcon(QPixmap(tools[i].icon)));
}
