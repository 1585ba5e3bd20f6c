#pragma once
// The program's own resource, control and command identifiers, with the values the
// resources and the menus refer to. Constants only: the layers below the application
// (the document, the views, the connection dialogs) register their commands by these.

// --- The program's resources ------------------------------------------------------
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 128;  // main menu, key table 128, toolbar, icon, title
constexpr unsigned IDR_ANSITYPE = 132;   // canvas menu, key table 132, child icon, doc string
constexpr unsigned IDD_WIDTH_DIALOG = 132;
constexpr unsigned IDD_SERVER_OPTIONS = 133;
constexpr unsigned IDD_CLIENT_OPTIONS = 134;
constexpr unsigned IDD_PROPERTIES = 135;  // File > Properties...
constexpr unsigned IDD_SHORTCUTS = 136;   // Help > Keyboard Shortcuts
constexpr unsigned IDD_USER_GUIDE = 137;  // Help > User Guide
constexpr unsigned IDD_PLAY_SESSION = 138;  // File > Play Session...
constexpr unsigned IDD_CANVAS_SIZE = 139; // Canvas > Size...
constexpr unsigned IDD_RECOVERY = 140;     // at start: pictures an earlier run left unsaved

constexpr int IDC_DO_NOT_ASK = 1005;
constexpr int IDC_WIDTH = 1007;
constexpr int IDC_WIDTH_SPIN = 1009;
constexpr int IDC_ALIAS = 1010;
constexpr int IDC_PORT = 1011;
constexpr int IDC_PORT_SPIN = 1012;
constexpr int IDC_RECORD_FILE = 1030;
constexpr int IDC_SESSION_PICTURE = 1031;
constexpr int IDC_SESSION_PLAY = 1032;
constexpr int IDC_SESSION_SLIDER = 1033;
constexpr int IDC_SESSION_TIME = 1034;
constexpr int IDC_WEB_PAGE = 1035;
constexpr int IDC_WEB_PORT = 1036;
constexpr int IDC_RECOVERY_LIST = 1037;
constexpr int IDC_RECOVERY_DISCARD = 1038;  // also the recovery dialog's answer for Discard
constexpr int IDC_ADDRESS = 1013;
constexpr int IDC_SAUCE_TITLE = 1014;
constexpr int IDC_SAUCE_AUTHOR = 1015;
constexpr int IDC_SAUCE_GROUP = 1016;
constexpr int IDC_SAUCE_DATE = 1017;
constexpr int IDC_SAUCE_COMMENTS = 1018;
constexpr int IDC_SAUCE_SIZE = 1019;
constexpr int IDC_SHORTCUT_SEARCH = 1020;
constexpr int IDC_SHORTCUT_LIST = 1021;
constexpr int IDC_GUIDE_TEXT = 1022;
constexpr int IDC_ICE_COLOURS = 1023;
constexpr int IDC_NINE_PIXEL_COLUMNS = 1024;
constexpr int IDC_LEGACY_ASPECT = 1025;
constexpr int IDC_CANVAS_WIDTH = 1026;
constexpr int IDC_CANVAS_HEIGHT = 1027;
// File > Properties: the picture's font and its 16 colours.
constexpr int IDC_FONT_LIST = 0x8230;
constexpr int IDC_PALETTE = 0x8231;

// --- The program's commands -------------------------------------------------------
constexpr unsigned ID_INDICATOR_POSITION = 103;  // status-bar pane 1, "%d,%d"
constexpr unsigned ID_PAGE_DOWN = 104;
constexpr unsigned ID_PAGE_UP = 105;
constexpr unsigned ID_INDICATOR_INSERT = 106;  // status-bar pane: "INS" or "OVR"
constexpr unsigned ID_INDICATOR_CONNECTION = 107;  // status-bar pane: serving, connecting or connected

// Cursor movement.
constexpr unsigned ID_CURSOR_UP = 0x8003;
constexpr unsigned ID_CURSOR_DOWN = 0x8004;
constexpr unsigned ID_CURSOR_LEFT = 0x8005;
constexpr unsigned ID_CURSOR_RIGHT = 0x8006;
constexpr unsigned ID_ROW_START = 0x8007;
constexpr unsigned ID_ROW_END = 0x8008;
constexpr unsigned ID_LAST_ROW = 0x8009;
constexpr unsigned ID_FIRST_ROW = 0x800A;
constexpr unsigned ID_FIRST_CELL = 0x8050;  // Ctrl+Home: column 0 of row 0
constexpr unsigned ID_LAST_CELL = 0x8051;   // Ctrl+End: the last column of the last row

// Connections.
constexpr unsigned ID_START_SERVER = 32779;  // 0x800B
constexpr unsigned ID_CONNECT_TO_SERVER = 32780;
constexpr unsigned ID_BREAK_CONNECTION = 32781;
constexpr unsigned ID_RECONNECT_NOW = 0x803C;  // Canvas "Reconnect Now": while a lost connection waits

// Editing.
constexpr unsigned ID_BACKSPACE = 0x800F;
constexpr unsigned ID_DELETE_CHAR = 0x8010;
constexpr unsigned ID_TYPE_F1 = 0x8011;  // F1 .. F12 are 0x8011 .. 0x801C in key order
constexpr unsigned ID_TYPE_F2 = 0x8012;
constexpr unsigned ID_TYPE_F3 = 0x8013;
constexpr unsigned ID_TYPE_F4 = 0x8014;
constexpr unsigned ID_TYPE_F5 = 0x8015;
constexpr unsigned ID_TYPE_F6 = 0x8016;
constexpr unsigned ID_TYPE_F7 = 0x8017;
constexpr unsigned ID_TYPE_F8 = 0x8018;
constexpr unsigned ID_TYPE_F9 = 0x8019;
constexpr unsigned ID_TYPE_F10 = 0x801A;
constexpr unsigned ID_TYPE_F11 = 0x801B;
constexpr unsigned ID_TYPE_F12 = 0x801C;
constexpr unsigned ID_ALT_F1 = 0x801D;    // Alt+F1 .. Alt+F10: taken, no handler
constexpr unsigned ID_ALT_F10 = 0x8026;
constexpr unsigned ID_CTRL_F1 = 0x8027;   // Ctrl+F1 .. Ctrl+F10: taken, no handler
constexpr unsigned ID_CTRL_F10 = 0x8030;
constexpr unsigned ID_LOAD_PICTURE = 0x8031;  // 32817, File "Load..."
constexpr unsigned ID_NEW_LINE = 0x8032;
constexpr unsigned ID_TOGGLE_INSERT = 0x8033;
constexpr unsigned ID_NEXT_BACKGROUND = 0x8034;
constexpr unsigned ID_PREV_BACKGROUND = 0x8035;
constexpr unsigned ID_NEXT_FOREGROUND = 0x8036;
constexpr unsigned ID_PREV_FOREGROUND = 0x8037;

// Picture files.
constexpr unsigned ID_FILE_EXPORT_PNG = 0x8038;  // File "Export as PNG..."
constexpr unsigned ID_FILE_PROPERTIES = 0x8039;  // File "Properties..."

// The picture's size.
constexpr unsigned ID_CANVAS_SIZE = 0x803A;  // Canvas "Size..."
constexpr unsigned ID_CANVAS_CROP = 0x803B;  // Canvas "Crop to Content"

// Selection: Shift with a movement key extends the block (same order as the moves).
constexpr unsigned ID_EXTEND_UP = 0x8060;
constexpr unsigned ID_EXTEND_DOWN = 0x8061;
constexpr unsigned ID_EXTEND_LEFT = 0x8062;
constexpr unsigned ID_EXTEND_RIGHT = 0x8063;
constexpr unsigned ID_EXTEND_ROW_START = 0x8064;
constexpr unsigned ID_EXTEND_ROW_END = 0x8065;
constexpr unsigned ID_EXTEND_LAST_ROW = 0x8066;
constexpr unsigned ID_EXTEND_FIRST_ROW = 0x8067;
constexpr unsigned ID_EXTEND_PAGE_DOWN = 0x8068;
constexpr unsigned ID_EXTEND_PAGE_UP = 0x8069;
constexpr unsigned ID_EXTEND_FIRST_CELL = 0x806A;
constexpr unsigned ID_EXTEND_LAST_CELL = 0x806B;

// The dockable panels of the main window, shown and hidden from the View menu.
constexpr unsigned ID_VIEW_COLOURS = 0x8070;
constexpr unsigned ID_VIEW_CHARACTERS = 0x8071;
constexpr unsigned ID_VIEW_PARTICIPANTS = 0x8074;
constexpr unsigned ID_VIEW_CHAT = 0x8075;

// Help.
constexpr unsigned ID_HELP_SHORTCUTS = 0x8072;  // Help "Keyboard Shortcuts"
constexpr unsigned ID_HELP_GUIDE = 0x8073;      // Help "User Guide"
constexpr unsigned ID_FILE_PLAY_SESSION = 0x8076;  // File "Play Session..."

// View > Zoom In, Zoom Out and Actual Size: the canvas drawn at 1x to 4x.
constexpr unsigned ID_VIEW_ZOOM_IN = 0x80B0;
constexpr unsigned ID_VIEW_ZOOM_OUT = 0x80B1;
constexpr unsigned ID_VIEW_ACTUAL_SIZE = 0x80B2;
constexpr unsigned ID_VIEW_DARK_INTERFACE = 0x8250;

// Drawing: one command a tool, in the tool list's order, and the tools' options.
constexpr unsigned ID_TOOL_FIRST = 0x8080;
constexpr unsigned ID_TOOL_LAST = 0x808F;
constexpr unsigned ID_TOOL_FILLED = 0x8090;
constexpr unsigned ID_TOOL_PIXELS = 0x8091;
constexpr unsigned ID_TOOL_COLOURS_ONLY = 0x8092;
constexpr unsigned ID_MIRROR_HORIZONTAL = 0x8093;
constexpr unsigned ID_MIRROR_VERTICAL = 0x8094;
constexpr unsigned ID_NEXT_FKEY_SET = 0x8095;
constexpr unsigned ID_INDICATOR_TOOL = 108;  // status-bar pane: the tool, its options, the F-key set

// Block operations on the selection.
constexpr unsigned ID_BLOCK_FLIP_HORIZONTAL = 0x80A0;
constexpr unsigned ID_BLOCK_FLIP_VERTICAL = 0x80A1;
constexpr unsigned ID_BLOCK_FILL = 0x80A2;
constexpr unsigned ID_EDIT_PASTE_TRANSPARENT = 0x80A3;
constexpr unsigned ID_BLOCK_MOVE_UP = 0x80A4;  // up, down, left, right in this order
constexpr unsigned ID_BLOCK_MOVE_DOWN = 0x80A5;
constexpr unsigned ID_BLOCK_MOVE_LEFT = 0x80A6;
constexpr unsigned ID_BLOCK_MOVE_RIGHT = 0x80A7;

// The brush: the character the tools draw and the colours it is drawn in.
constexpr unsigned ID_SWAP_COLOURS = 0x8200;  // foreground and background change places
// Text > Big Letters...: a word typed in a big-letter font (.tdf), and its dialog.
constexpr unsigned ID_TEXT_BIG_LETTERS = 0x8240;
constexpr unsigned IDD_BIG_LETTERS = 0x8241;
constexpr int IDC_BIG_FOLDER = 0x8242;
constexpr int IDC_BIG_BROWSE = 0x8243;
constexpr int IDC_BIG_FONTS = 0x8244;
constexpr int IDC_BIG_WORD = 0x8245;
constexpr int IDC_BIG_OUTLINE = 0x8246;
constexpr int IDC_BIG_PREVIEW = 0x8247;
constexpr int IDC_BIG_NOTE = 0x8248;
constexpr int IDC_BIG_FONT_INFO = 0x8249;
// Lines and rectangles in single or double box lines that join what they meet; each
// turns the other off, and chosen again turns itself off.
constexpr unsigned ID_TOOL_BOX_SINGLE = 0x8220;
constexpr unsigned ID_TOOL_BOX_DOUBLE = 0x8221;
// The view of one window: the grid over the picture, the reference image under it, and
// the undo history panel (0x8210 to 0x821F).
constexpr unsigned ID_VIEW_UNDO_HISTORY = 0x8210;    // View "Undo History"
constexpr unsigned ID_VIEW_GRID = 0x8211;            // View "Grid": shown or not
constexpr unsigned ID_VIEW_GRID_SPACING = 0x8212;    // View "Grid Spacing...": every N cells
constexpr unsigned ID_VIEW_REFERENCE_IMAGE = 0x8213; // View "Reference Image..."
constexpr unsigned IDD_GRID_SPACING = 0x8214;
constexpr unsigned IDD_REFERENCE_IMAGE = 0x8215;
constexpr int IDC_GRID_SPACING = 0x8216;
constexpr int IDC_GRID_SPACING_SPIN = 0x8217;
constexpr int IDC_REFERENCE_FILE = 0x8218;
constexpr int IDC_REFERENCE_BROWSE = 0x8219;
constexpr int IDC_REFERENCE_OPACITY = 0x821A;
constexpr int IDC_REFERENCE_OPACITY_SPIN = 0x821B;
constexpr int IDC_REFERENCE_REMOVE = 0x821C;  // also the dialog's answer for Remove
