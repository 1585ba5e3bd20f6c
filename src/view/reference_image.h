#pragma once
// The image a window shows under its picture to draw after (View > Reference Image...):
// the image as read, the opacity of the picture over it, and the image scaled to the
// picture's own pixels, as large as fits them with its shape kept, from the top-left.
// A window's own view of the picture: never in the document, a file or the records.

#include <QImage>
#include <QSize>
#include <QString>

#include "view_renderer/reference_layer.h"

class CReferenceImage {
 public:
  bool IsShown() const { return !m_image.isNull(); }
  const QImage& Image() const { return m_image; }
  int Opacity() const { return m_layer.Opacity(); }
  // The file it was read from, for the dialog to offer again.
  const QString& Source() const { return m_source; }
  // A null image removes it.
  void Set(const QImage& image, int opacity, const QString& source = {});
  // The picture is width x height of its own pixels (zoom 1): the image is scaled to fit
  // when that changed.
  void Fit(int width, int height);
  // What the screen mixes the picture over.
  const CReferenceLayer& Layer() const { return m_layer; }

 private:
  QImage m_image;
  QString m_source;
  QSize m_fittedTo;  // the picture's pixels the layer was scaled for
  CReferenceLayer m_layer;
};
