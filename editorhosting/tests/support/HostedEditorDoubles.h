#pragma once

#include "BoxStyle.h"
#include "EditedObject.h"
#include "EditorTable.h"
#include "HostedEditor.h"

#include <QLineEdit>
#include <functional>
#include <memory>

// A hosted editor of a box style, as the tests need one before the real
// editors exist: its working copy's title and border width in two boxes.
// It keeps to the editors' contract (a working copy made in SetData, the
// model touched only in GetData) and counts the host's calls.
class BoxEditorDouble : public HostedEditor
{
public:
    explicit BoxEditorDouble(QWidget *parent = nullptr)
        : HostedEditor(parent)
        , title(new QLineEdit(this))
        , border(new QLineEdit(this))
    {
        title->setObjectName(QStringLiteral("txtTitle"));
        border->setObjectName(QStringLiteral("txtBorder"));
        place(*title, {1860, 1800, 3000, 300});
        place(*border, {1860, 2400, 900, 300});
    }

    void SetData(const EditedObject &object) override
    {
        ++setDataCalls;
        m_copy = std::make_unique<BoxStyle>();
        m_copy->CopyProperties(*object.as<BoxStyle>());
        title->setText(m_copy->Title());
        border->setText(QString::number(m_copy->BorderWidth()));
    }
    bool StorePanelData() override
    {
        ++storeCalls;
        return !refuse;
    }
    void GetData(const EditedObject &object) override
    {
        m_copy->setTitle(title->text());
        m_copy->setBorderWidth(static_cast<qint16>(border->text().toInt()));
        object.as<BoxStyle>()->CopyProperties(*m_copy);
    }

    QLineEdit *title;
    QLineEdit *border;
    bool refuse = false;
    int setDataCalls = 0;
    int storeCalls = 0;

private:
    std::unique_ptr<BoxStyle> m_copy;
};

// A maker of box editors that remembers the last editor it made, and runs
// an action (a second click, say) while making it.
struct BoxEditorMaker
{
    BoxEditorDouble *last = nullptr;
    int made = 0;
    std::function<void()> whileMaking;

    EditorTable::Maker maker()
    {
        return [this](Site &, QWidget *parent) -> std::unique_ptr<HostedEditor> {
            ++made;
            auto editor = std::make_unique<BoxEditorDouble>(parent);
            last = editor.get();
            if (whileMaking)
                whileMaking();
            return editor;
        };
    }
};
