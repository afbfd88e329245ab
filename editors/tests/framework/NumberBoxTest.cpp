#include "NumberBox.h"

#include "NumberBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void leave(QLineEdit &box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
}

struct TypedCase
{
    const char *name;
    const char *typed;
    int low;
    int high;
    int value;
    const char *shown;
};

class NumberBoxTyping : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(NumberBoxTyping, TakesTheTypedNumberIntoTheBarOnLeaving)
{
    const TypedCase &row = GetParam();
    NumberBox number(QStringLiteral("Rows"));
    number.setRange(row.low, row.high);
    number.setValue(row.low);
    number.box().setText(QString::fromLatin1(row.typed));
    // Nothing counts before the box is left.
    EXPECT_EQ(number.value(), row.low);
    leave(number.box());
    EXPECT_EQ(number.value(), row.value);
    EXPECT_EQ(number.box().text(), QString::fromLatin1(row.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberBoxTyping,
    ::testing::Values(TypedCase{"AboveTheRange", "45", 1, 30, 30, "30"},
                      TypedCase{"BelowTheRange", "5", 15, 1280, 15, "15"},
                      TypedCase{"FarAbove", "2000", 15, 1280, 1280, "1280"},
                      TypedCase{"Inside", "12", 1, 30, 12, "12"},
                      TypedCase{"AtTheTop", "30", 1, 30, 30, "30"},
                      TypedCase{"NoNumberIsZeroThenTheBound", "", 1, 30, 1, "1"},
                      TypedCase{"ZeroAllowed", "0", 0, 10, 0, "0"}),
    [](const ::testing::TestParamInfo<TypedCase> &info) { return std::string(info.param.name); });

TEST(NumberBox, RefusesLettersAndSignsTyped)
{
    NumberBox number(QStringLiteral("Digit"));
    number.setRange(0, 10);
    number.box().clear();
    QTest::keyClicks(&number.box(), QStringLiteral("a1-b0x"));
    EXPECT_EQ(number.box().text(), QStringLiteral("10"));
}

TEST(NumberBox, TheUpArrowRaisesTheValueAndTheBoxFollows)
{
    NumberBox number(QStringLiteral("Height"));
    number.setRange(1, 800);
    number.setValue(10);
    EXPECT_EQ(number.box().text(), QStringLiteral("10"));
    number.bar().scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(number.value(), 11);
    EXPECT_EQ(number.box().text(), QStringLiteral("11"));
}

TEST(NumberBox, ValuesAreHeldToTheRangeAndNamedAfterTheField)
{
    NumberBox number(QStringLiteral("Width"));
    number.setRange(800, 1);
    number.setValue(5000);
    EXPECT_EQ(number.value(), 800);
    EXPECT_EQ(number.box().text(), QStringLiteral("800"));
    number.setRange(1, 200);
    EXPECT_EQ(number.value(), 200);
    EXPECT_EQ(number.box().text(), QStringLiteral("200"));
    EXPECT_EQ(number.box().objectName(), QStringLiteral("txtWidth"));
    EXPECT_EQ(number.bar().objectName(), QStringLiteral("vsbWidth"));
}

} // namespace
