#pragma once

#include "TypedToken.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

// An element an HTML parser builds, as far as the cost and the shape of the
// parse go.
struct ParsedElement
{
    enum class Space : quint8 { Html, Svg, MathMl };
    using Attributes = std::vector<TypedToken::Attribute>;

    // Unique in a parse; 0: a marker in the list of formatting elements
    // (a cell, a caption, an object, a template start one).
    qint64 id = 0;
    QString name;
    Space space = Space::Html;
    // What building it weighs: the characters of the tag it is made from.
    qsizetype weight = 0;
    // Of formatting: what tells two of the same name apart.
    std::shared_ptr<const Attributes> attributes;
    // A picture's or a formula's element that holds HTML.
    bool holdsHtml = false;
    // An HTML element of a name the parser does not know.
    bool unknown = false;

    [[nodiscard]] bool isMarker() const { return id == 0; }
    [[nodiscard]] bool is(QLatin1StringView html) const { return space == Space::Html && name == html; }
    [[nodiscard]] bool isHtml(const QString &html) const { return space == Space::Html && name == html; }
    [[nodiscard]] bool in(const QSet<QString> &html) const { return space == Space::Html && html.contains(name); }
    // The parser stops at it where it looks for what an end tag closes.
    [[nodiscard]] bool isSpecial() const;
    // Of the same name, namespace and attributes.
    [[nodiscard]] bool sameAs(const ParsedElement &other) const;
};

// The rules that apply where a parser stands: its insertion modes.
enum class InsertionMode {
    InBody,
    InTable,
    InCaption,
    InColumnGroup,
    InTableBody,
    InRow,
    InCell,
    InSelect,
    InSelectInTable,
    InTemplate,
    InFrameset,
};

// What an HTML parser holds while it builds: the elements open, the
// formatting elements it reopens where they were left open (markers
// between a cell's and what stands around it), and the rules to return to
// after each template.  Every change can be taken back, for a tag that
// turns out to nest too deep and is then read as text.
class OpenElements
{
public:
    // Where the parser stops looking for an element: at a table, a cell,
    // an object (and a list for an item, a button for a paragraph, a table
    // in a table, anything but an option in a list box).
    enum class Scope { Default, ListItem, Button, Table, Select };

    // The page's html and body, open below the text's elements.
    static constexpr size_t PageLevels = 2;

    OpenElements(ParsedElement html, ParsedElement body);

    // --- The open elements, the page's first
    [[nodiscard]] size_t size() const { return m_open.size(); }
    [[nodiscard]] const ParsedElement &at(size_t index) const { return m_open[index]; }
    [[nodiscard]] const ParsedElement &current() const { return m_open.back(); }
    // The elements open above the page's.
    [[nodiscard]] qsizetype depth() const { return qsizetype(m_open.size() - PageLevels); }
    [[nodiscard]] bool isOpen(const ParsedElement &element) const { return m_openIds.count(element.id) > 0; }
    [[nodiscard]] std::optional<size_t> indexOf(qint64 id) const;
    [[nodiscard]] bool templateOpen() const { return m_openTemplates > 0; }
    [[nodiscard]] bool inScope(const QString &name, Scope scope = Scope::Default) const;
    [[nodiscard]] bool oneInScope(const QSet<QString> &names, Scope scope = Scope::Default) const;
    [[nodiscard]] static bool isScopeLimit(const ParsedElement &element, Scope scope);
    // The first special element opened after the one at `index`.
    [[nodiscard]] std::optional<size_t> firstSpecialAbove(size_t index) const;

    void push(ParsedElement element);
    void pop();
    void erase(size_t index);
    void insert(size_t index, ParsedElement element);
    void replace(size_t index, ParsedElement element);
    void popUntil(const QString &name);
    void popUntilOneOf(const QSet<QString> &names);
    // Pops the element at `index` and those opened after it.
    void popThrough(size_t index);
    // Pops until one of those names is the current element.
    void clearBackTo(const QSet<QString> &names);
    // Closes the elements a parser closes by itself (a paragraph, an item,
    // an option), but `except`.
    void generateImpliedEnds(const QString &except = {});
    // And the parts of tables too.
    void generateAllImpliedEnds();

    // --- The formatting elements to reopen
    [[nodiscard]] const std::vector<ParsedElement> &formatting() const { return m_formatting; }
    [[nodiscard]] std::optional<size_t> formattingIndexOf(qint64 id) const;
    // The last formatting element of that name after the last marker.
    [[nodiscard]] std::optional<size_t> lastFormatting(const QString &name) const;
    // No more than three alike after the last marker: the earliest goes.
    void pushFormatting(ParsedElement element);
    void pushMarker();
    void eraseFormatting(size_t index);
    void insertFormatting(size_t index, ParsedElement element);
    void replaceFormatting(size_t index, ParsedElement element);
    void clearFormattingToMarker();

    // --- The rules each open template returns to
    [[nodiscard]] const std::vector<InsertionMode> &templateModes() const { return m_templateModes; }
    void pushTemplateMode(InsertionMode mode);
    void popTemplateMode();

    // --- Changes
    // Forgets the changes made so far: those from here on can be taken back.
    void beginChanges();
    void takeBackChanges();
    // A change would have closed the page's body, after which the parser
    // stops making sense of the page (and of itself): the change was not
    // made.
    [[nodiscard]] bool broken() const { return m_broken; }

private:
    struct Change
    {
        enum class What {
            OpenInserted,
            OpenErased,
            OpenReplaced,
            FormattingInserted,
            FormattingErased,
            FormattingReplaced,
            TemplateModePushed,
            TemplateModePopped,
        };
        What what;
        size_t index = 0;
        ParsedElement element;
        InsertionMode mode = InsertionMode::InBody;
    };

    void attach(size_t index, ParsedElement element);
    ParsedElement detach(size_t index);

    std::vector<ParsedElement> m_open;
    std::unordered_set<qint64> m_openIds;
    int m_openTemplates = 0;
    std::vector<ParsedElement> m_formatting;
    std::vector<InsertionMode> m_templateModes;
    std::vector<Change> m_changes;
    bool m_broken = false;
};
