#pragma once

#include "RichTextDocument.h"
#include "TypedFragment.h"
#include "TypedMarkup.h"

#include <QString>

#include <vector>

// A piece of a text that keeps its typed markup, as written: a run of text,
// a tag, raw text, a line's end, a picture.
struct TypedPiece
{
    // Raw: the text of a script, a style sheet and the like, its lines
    // ended by line feeds.
    enum class Kind { Text, Tag, Raw, Mark, LineBreak, Picture, Object };
    Kind kind = Kind::Text;
    // Text, Raw: the characters; Tag: the whole tag as typed.
    QString text;
    // Where the piece (a tag: its "<") stands; a mark's item is none.
    const RichTextItem *item = nullptr;
    const RichTextParagraph *paragraph = nullptr;
    // A mark: the paragraph after it; none after the last.
    const RichTextParagraph *following = nullptr;
    // A tag: what it shows, and the blocks open after it.
    TypedMarkup::TagKind tagKind = TypedMarkup::TagKind::Silent;
    TypedFragment::Blocks after;
};

// The pieces of a text, and whether they differ from what was typed.
struct TypedPieces
{
    std::vector<TypedPiece> pieces;
    // Tags were left out or added, or a script's lines kept together:
    // the text cannot be written as typed.
    bool mended = false;
};
