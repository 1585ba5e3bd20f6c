#pragma once
// Command, control and message identifiers: the framework's standard ones and the
// program's own, with the values the resources and the menus refer to.

// --- Framework: standard commands -------------------------------------------------
constexpr unsigned ID_SEPARATOR = 0;  // a toolbar gap or the status bar's message pane

constexpr unsigned ID_FILE_NEW = 57600;  // 0xE100
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PAGE_SETUP = 57605;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;  // 0xE107
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_SEND_MAIL = 57612;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;  // 0xE110
constexpr unsigned ID_FILE_MRU_FILE4 = 57619;
constexpr unsigned ID_FILE_MRU_LAST = 57631;  // prompts cover 57616 .. 57631

constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_UNDO = 57643;

constexpr unsigned ID_WINDOW_NEW = 57648;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;

constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;

constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;

constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;

constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Control-bar window ids (the same values as the View commands that toggle them).
constexpr unsigned AFX_IDW_TOOLBAR = 59392;
constexpr unsigned AFX_IDW_STATUS_BAR = 59393;

// Strings the framework itself looks up.
constexpr unsigned AFX_IDS_APP_TITLE = 57344;  // "Quorvel"
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;  // "Ready"

// --- Dialog answers and standard controls -----------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// --- Private window messages ------------------------------------------------------
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_DOREALIZE = WM_USER;  // asks views to realise their palette

// --- The program's resources ------------------------------------------------------
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 128;  // main menu, key table 128, toolbar, icon, title
constexpr unsigned IDR_ANSITYPE = 132;   // canvas menu, key table 132, child icon, doc string
constexpr unsigned IDD_WIDTH_DIALOG = 132;
constexpr unsigned IDD_SERVER_OPTIONS = 133;
constexpr unsigned IDD_CLIENT_OPTIONS = 134;

constexpr int IDC_DO_NOT_ASK = 1005;
constexpr int IDC_WIDTH = 1007;
constexpr int IDC_WIDTH_SPIN = 1009;
constexpr int IDC_ALIAS = 1010;
constexpr int IDC_PORT = 1011;
constexpr int IDC_PORT_SPIN = 1012;
constexpr int IDC_ADDRESS = 1013;

// --- The program's commands -------------------------------------------------------
constexpr unsigned ID_INDICATOR_POSITION = 103;  // status-bar pane 1, "%d,%d"
constexpr unsigned ID_PAGE_DOWN = 104;
constexpr unsigned ID_PAGE_UP = 105;

// Cursor movement.
constexpr unsigned ID_CURSOR_UP = 0x8003;
constexpr unsigned ID_CURSOR_DOWN = 0x8004;
constexpr unsigned ID_CURSOR_LEFT = 0x8005;
constexpr unsigned ID_CURSOR_RIGHT = 0x8006;
constexpr unsigned ID_ROW_START = 0x8007;
constexpr unsigned ID_ROW_END = 0x8008;
constexpr unsigned ID_LAST_ROW = 0x8009;
constexpr unsigned ID_FIRST_ROW = 0x800A;

// Connections.
constexpr unsigned ID_START_SERVER = 32779;  // 0x800B
constexpr unsigned ID_CONNECT_TO_SERVER = 32780;
constexpr unsigned ID_BREAK_CONNECTION = 32781;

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
