// Figures of the documents, drawn with QPainter: the picture named by
// "fig:<name>" in a document's HTML. A null image for an unknown name.
#pragma once

#include <QImage>
#include <QString>

QImage DrawFigure(const QString &name);
