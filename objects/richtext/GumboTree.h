#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gumbo.h>

// One parse of an HTML text by gumbo, kept as long as this lives.
//
// gumbo keeps no parse errors here: it would keep a copy of every open
// element with each, which costs a deeply nested text the square of its
// length.  Its tree is freed block by block, as allocated, not by gumbo's
// own walk down the tree, which recurses as deep as the text nests.
class GumboTree
{
public:
    // html must live as long as the tree: its nodes point into it.
    explicit GumboTree(const QByteArray &html);
    ~GumboTree();
    GumboTree(const GumboTree &) = delete;
    GumboTree &operator=(const GumboTree &) = delete;

    // The document's body (or what stands for it); none when gumbo gave none.
    [[nodiscard]] const GumboNode *body() const;

    // What the parse took of memory: the most it held at once, in bytes
    // asked for, and the blocks it asked for in all.
    struct Figures
    {
        qint64 peakBytes = 0;
        qint64 blocks = 0;
    };
    [[nodiscard]] Figures figures() const { return m_figures; }

private:
    struct Block;

    static void *allocate(void *tree, size_t size);
    static void deallocate(void *tree, void *pointer);

    Block *m_blocks = nullptr;
    GumboOutput *m_output = nullptr;
    qint64 m_bytes = 0;
    Figures m_figures;
};
