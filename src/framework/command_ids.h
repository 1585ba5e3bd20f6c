#pragma once
// The framework's standard command, control and message identifiers. The program's own
// resource and command ids are in app_ids/resource_ids.h.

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

constexpr unsigned ID_EDIT_CLEAR = 57632;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;

constexpr unsigned ID_WINDOW_NEW = 57648;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
// The Window menu's list of the open windows, one id a window in creation order.
constexpr unsigned AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr unsigned AFX_IDM_LAST_MDICHILD = 0xFFFF;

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
