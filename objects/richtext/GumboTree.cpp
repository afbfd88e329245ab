/*
 * Runs gumbo on memory it tracks itself: allocate puts a header before each block and links it
 * into a list, deallocate unlinks it, and the destructor frees whatever is still listed, the
 * output and its nodes included. The same two calls keep the running total and the peak.
 */
#include "GumboTree.h"

#include "ParserInputs.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// Every block gumbo asks for, linked to the others in front of what it gets.
struct alignas(std::max_align_t) GumboTree::Block
{
    Block *previous;
    Block *next;
    size_t size;
};

GumboTree::GumboTree(const QByteArray &html)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    options.allocator = &GumboTree::allocate;
    options.deallocator = &GumboTree::deallocate;
    // Comes back as the tree argument of allocate and deallocate, which are static.
    options.userdata = this;
    ParserInputs::handed(html);
    m_output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
}

GumboTree::~GumboTree()
{
    while (m_blocks) {
        Block *next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
}

const GumboNode *GumboTree::body() const
{
    if (!m_output || !m_output->root)
        return nullptr;
    // The root's children can also be the head, comments or blank text, and a frameset page has no
    // body, hence the search by tag.
    const GumboVector &top = m_output->root->v.element.children;
    for (unsigned i = 0; i < top.length; ++i) {
        const auto *node = static_cast<const GumboNode *>(top.data[i]);
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BODY)
            return node;
    }
    return nullptr;
}

void *GumboTree::allocate(void *tree, size_t size)
{
    auto &self = *static_cast<GumboTree *>(tree);
    auto *block = static_cast<Block *>(std::malloc(sizeof(Block) + size));
    if (!block)
        std::abort(); // gumbo cannot go on without it, nor can an exception pass through it
    block->previous = nullptr;
    block->next = self.m_blocks;
    block->size = size;
    self.m_bytes += qint64(size);
    self.m_figures.peakBytes = std::max(self.m_figures.peakBytes, self.m_bytes);
    ++self.m_figures.blocks;
    if (self.m_blocks)
        self.m_blocks->previous = block;
    self.m_blocks = block;
    // Gumbo gets the address just past the header, aligned for any type because Block is;
    // deallocate steps back by one Block to find it.
    return block + 1;
}

void GumboTree::deallocate(void *tree, void *pointer)
{
    if (!pointer)
        return;
    auto &self = *static_cast<GumboTree *>(tree);
    Block *block = static_cast<Block *>(pointer) - 1;
    if (block->previous)
        block->previous->next = block->next;
    else
        self.m_blocks = block->next;
    if (block->next)
        block->next->previous = block->previous;
    self.m_bytes -= qint64(block->size);
    std::free(block);
}
