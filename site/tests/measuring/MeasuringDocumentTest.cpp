#include "MeasuringDocument.h"

#include "BrowserStyleSheet.h"
#include "MeasuringContainer.h"

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int PageWidth = 800;

// An element's kind, tag, a few attributes, text and whether it is marked
// as its parent's last element child, and then its children, one a line
// and indented; what the engine built, pseudo-elements aside.
std::string outline(const litehtml::element::ptr &root)
{
    struct Step
    {
        litehtml::element::ptr element;
        int depth;
    };
    std::string out;
    std::vector<Step> steps{{root, 0}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const litehtml::element &element = *step.element;
        // The root is the one the engine is handed, of a kind of its own;
        // words and blanks are of the engine's kinds, whoever made them.
        const char *kind = step.depth == 0                                        ? "root"
                           : dynamic_cast<const litehtml::el_space *>(&element) ? "space"
                           : dynamic_cast<const litehtml::el_text *>(&element)  ? "text"
                                                                                : typeid(element).name();
        out += std::string(size_t(step.depth) * 2, ' ') + kind + ' ' + element.get_tagName();
        for (const char *name : {"id", "class", "style", "lang", "b\"c", "width"})
            if (const char *value = element.get_attr(name))
                out += std::string(" ") + name + "=" + value;
        if (dynamic_cast<const litehtml::el_text *>(&element)) {
            litehtml::tstring text;
            step.element->get_text(text);
            out += " [" + text + "]";
        }
        out += '\n';
        for (size_t i = element.get_children_count(); i-- > 0;)
            steps.push_back({element.get_child(int(i)), step.depth + 1});
    }
    return out;
}

class Documents
{
public:
    Documents() { m_context.load_master_stylesheet(BrowserStyleSheet::text()); }

    // The document the engine makes of html with its own parse.
    litehtml::document::ptr engines(const std::string &html)
    {
        m_container.startDocument();
        return litehtml::document::createFromUTF8(html.c_str(), &m_container, &m_context);
    }

    litehtml::document::ptr ours(const std::string &html)
    {
        m_container.startDocument();
        return MeasuringDocument::create(QByteArray::fromStdString(html), m_container, m_context);
    }

private:
    litehtml::context m_context;
    MeasuringContainer m_container{PageWidth};
};

} // namespace

TEST(MeasuringDocument, BuildsTheElementsTheEnginesOwnParseBuilds)
{
    // Markup whose tree the parser builds in a way of its own: what the
    // engine makes of it must not change for being read without errors.
    const char *const pages[] = {
        "<html lang=it><head><title>t</title><style>p { color: red }</style></head>"
        "<body><div id=a class=\"b c\">uno  due\ttre\r\nquattro</div></body></html>",
        "<p>Testo <b>grassetto <i>e corsivo</b> misti</i> e poi</p>",
        "<table><tr><td>a<td>b</table>fuori <table>testo nella tabella<tr><td>c</td></tr></table>",
        "<ul><li>uno<li>due</ul><dl><dt>a<dd>b</dl>",
        "<script>var a = '<p>' + 1;  if (a < 2) {}</script><p>dopo",
        "<style>div > p:last-child { margin: 0 }</style><div><p>a</p><p>b</p></div>",
        "testo <!-- un commento --> e <![CDATA[non qui]]> poi",
        "<svg width=40 height=12><text y=10><![CDATA[a<b]]></text><circle r=5/></svg><math><mi>x</mi></math>",
        "<svg><foreignObject><div>x</div></foreignObject></svg><svg><p>fuori",
        "<template><p>modello</p></template><p>dopo</p>",
        "<elemento-ignoto attributo=1>sconosciuto</elemento-ignoto><Misto>x</Misto>",
        "<p a=1 a=2 b\"c=3 width=\"50%\">attributi</p>",
        "&lt;b&gt; &amp; &egrave; &#8364; &nosuchentity; caf\xC3\xA9",
        "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 mixed \xE6\xBC\xA2\xE5\xAD\x97text",
        "<div></br></br></p></span>dopo</div>",
        "<form><input type=text><select><option>a<option>b</select><textarea>  riga\n</textarea></form>",
        "<pre>\nprima riga\n  seconda</pre><plaintext><b>tutto</b> testo",
        "<html><body><p>dentro</p></body></html>dopo la fine",
        "",
    };
    Documents documents;
    for (const char *page : pages) {
        const litehtml::document::ptr engines = documents.engines(page);
        const litehtml::document::ptr ours = documents.ours(page);
        ASSERT_TRUE(engines && ours) << page;
        EXPECT_EQ(outline(ours->root()), outline(engines->root())) << page;
    }
}
