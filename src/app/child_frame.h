#pragma once
// A picture window: one canvas view and its own status bar: eight panes (prompts, the
// cursor position and block size, insert or overwrite, the connection, Caps, Num and
// Scroll Lock, the tool) and, before the last, the brush in its colours. It
// carries out the commands about the picture file as a whole: File > Export as PNG...
// and File > Properties..., and Canvas > Size... and Crop to Content; and asks for the
// grid's spacing and the reference image of its view.

#include "framework/mdi_child_wnd.h"
#include "framework/status_bar.h"

class CBrushSwatch;

class CChildFrame : public CMDIChildWnd {
  Q_OBJECT

 public:
  CChildFrame();
  ~CChildFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;
  // The status bar's panes, and the brush beside them.
  void OnUpdateFrameUI() override;
  // A moved window makes the main window repaint its whole client area.
  void OnMove(int x, int y) override;

  // Asks for a file name (the picture's own, ending .png, offered) and writes the
  // picture there as a PNG image; a failure is shown, a success said in the status bar.
  void OnFileExportPng();
  // Shows the picture's description in the properties dialog; what OK changes is kept
  // with the document (which it marks modified) and written by the next save.
  void OnFileProperties();
  // Canvas > Size...: asks the new width and height (the present ones offered) and
  // gives the picture that size, its cells kept from the top-left.
  void OnCanvasSize();
  // Canvas > Crop to Content: drops the blank rows and columns at the right and bottom.
  void OnCanvasCrop();
  // View > Grid Spacing...: asks every how many cells, and shows the grid so.
  void OnViewGridSpacing();
  // View > Reference Image...: asks for the image and the picture's opacity over it, and
  // shows it under this window's picture (or takes it away); an image that cannot be
  // read is said.
  void OnViewReferenceImage();

  CStatusBar m_wndStatusBar;
  CBrushSwatch* GetBrushSwatch() const { return m_pBrushSwatch; }

 private:
  CBrushSwatch* m_pBrushSwatch = nullptr;  // in the status bar, which owns it
};
