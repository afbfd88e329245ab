#pragma once

#include "TableGridView.h"

class QTextDocument;

// The laying out of a table cell's text, shared by the grid's in-place
// editor, the measuring of texts that are not being edited and the painting
// of the cells, so that all three break the lines at the same places: lines
// wrap at word boundaries (a word longer than the line anywhere) in a text
// area of the cell's text width, each line as high as the cell's line
// height.
//
// Texts are in the cell's form: CR LF between the user's lines; the lines
// the layout wrapped end in CR CR LF where a text says so.
namespace CellTextLayout {

// The document settings the editor and the measurements share: the font,
// no margin, lines wrapped at width twips.
void Prepare(QTextDocument &document, const ::Font &font, int width);
// Every line of the document lineHeight twips high and aligned by a cell's
// AlignHorizontal (0 left, 1 centre, 2 right; left for any other value),
// lines added later too.
void SetLines(QTextDocument &document, int lineHeight, qint16 alignment);

// The document's text, each line its layout wrapped ending in CR CR LF, and
// its number of lines.
TableGridView::WrappedText Wrapped(const QTextDocument &document);

// text laid out in font in a text area width twips wide.
TableGridView::WrappedText Wrap(const QString &text, const ::Font &font, int width);

// The line of the document that holds character position (over wrapped
// lines, counted from 0).
int LineOf(const QTextDocument &document, int position);

// The height of a line of text in font (that of the text "X"), in whole
// twips.
qint16 LineHeight(const ::Font &font);

// The width of one line of text in font, in whole twips.
int LineWidth(const QString &line, const ::Font &font);

// Text in the cell's form (CR LF between lines) for a document, and back.
QString ToDocumentText(const QString &cellText);
QString FromDocumentText(const QString &documentText);

} // namespace CellTextLayout
