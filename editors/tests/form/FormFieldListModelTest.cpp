/*
 * Drives the list model that edits a vector of form fields, and the FormChecks functions that
 * decide on warnings and button states. The model tests build the vector first, hand it to the
 * model and read changes back from the vector or through the model. The e-mail tests choose a
 * field by its position among those with the mail flag and see where that position goes as the
 * list changes. The remaining tests give FormChecks plain values, without a window, and compare
 * the problem or the button flags it returns.
 */
#include "FormFieldListModel.h"

#include "FormChecks.h"
#include "FormFieldFixtures.h"
#include "QStringPrinter.h"
#include "UiTexts.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the captions through data(), as a view would, and not from the vector, so that a
// comparison with captionsOf() can show the two drifting apart.
QStringList rowsOf(const FormFieldListModel &list)
{
    QStringList rows;
    for (int row = 0; row < list.rowCount(); ++row)
        rows.append(list.data(list.index(row, FormFieldListModel::Description), Qt::DisplayRole).toString());
    return rows;
}

TEST(FormFieldListModel, ShowsEachFieldsCaptionKindAndWhetherItIsRequired)
{
    std::vector<FormFieldItem> fields{field("Nome", FormFieldText, true), field("Città", FormFieldList),
                                      field("Gusti", FormFieldMultipleChoice), field("Sesso", FormFieldSingleChoice, true)};
    FormFieldListModel list(fields);
    // The tester listens to the model's signals and checks its indexes and row counts; in Fatal
    // mode a broken rule aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list.rowCount(), 4);
    ASSERT_EQ(list.columnCount(), 3);
    const auto shown = [&list](int row, int column) { return list.data(list.index(row, column), Qt::DisplayRole).toString(); };
    EXPECT_EQ(shown(0, 0), "Nome");
    EXPECT_EQ(shown(0, 1), "Testo");
    EXPECT_EQ(shown(0, 2), "Sì");
    EXPECT_EQ(shown(1, 1), "Lista");
    EXPECT_EQ(shown(1, 2), "No");
    EXPECT_EQ(shown(2, 1), "Scelta multipla");
    EXPECT_EQ(shown(3, 1), "Scelta singola");
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Descrizione");
    EXPECT_EQ(list.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Tipo");
    EXPECT_EQ(list.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Obbligatorio");
}

TEST(FormFieldListModel, EveryChangeKeepsTheRowsAndTheFieldsInStep)
{
    std::vector<FormFieldItem> fields{field("A"), field("B"), field("C")};
    // The model goes on working on this same vector, so each change below can be checked in fields
    // directly. The vector has to outlive the model.
    FormFieldListModel list(fields);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto inStep = [&] { return rowsOf(list) == captionsOf(fields); };

    EXPECT_EQ(list.append(field("D")), 3);
    EXPECT_TRUE(inStep());
    // Both moves return the row where the field ends up: D goes from 3 to 2 here, and A from 0 to
    // 1 below.
    EXPECT_EQ(list.moveUp(3), 2);
    EXPECT_EQ(captionsOf(fields), (QStringList{"A", "B", "D", "C"}));
    EXPECT_TRUE(inStep());
    EXPECT_EQ(list.moveDown(0), 1);
    EXPECT_EQ(captionsOf(fields), (QStringList{"B", "A", "D", "C"}));
    EXPECT_TRUE(inStep());
    // Past either end nothing moves.
    EXPECT_EQ(list.moveUp(0), 0);
    EXPECT_EQ(list.moveDown(3), 3);
    EXPECT_EQ(captionsOf(fields), (QStringList{"B", "A", "D", "C"}));
    list.remove(2);
    EXPECT_EQ(captionsOf(fields), (QStringList{"B", "A", "C"}));
    EXPECT_TRUE(inStep());
    // The whole item is replaced and not just its caption, so the answers and the required flag
    // must arrive as well.
    FormFieldItem renamed = field("Z", FormFieldList, true);
    renamed.setSubItem({"uno"});
    list.replace(1, renamed);
    EXPECT_EQ(captionsOf(fields), (QStringList{"B", "Z", "C"}));
    EXPECT_EQ(fields[1].SubItem(), QStringList{"uno"});
    EXPECT_EQ(list.data(list.index(1, 2), Qt::DisplayRole).toString(), "Sì");
    EXPECT_TRUE(inStep());
}

TEST(FormFieldListModel, TheListButtonsFollowTheChosenRow)
{
    std::vector<FormFieldItem> fields{field("A"), field("B"), field("C")};
    FormFieldListModel list(fields);
    using Buttons = FormFieldListModel::Buttons;
    // The flags stand in the order up, down, then the two that need just a valid row. With three
    // fields, row 0 has nothing above it and row 2 nothing below it; -1, for no choice, and 3, one
    // past the end, switch all four off.
    EXPECT_EQ(list.ButtonsFor(-1), (Buttons{false, false, false, false}));
    EXPECT_EQ(list.ButtonsFor(0), (Buttons{false, true, true, true}));
    EXPECT_EQ(list.ButtonsFor(1), (Buttons{true, true, true, true}));
    EXPECT_EQ(list.ButtonsFor(2), (Buttons{true, false, true, true}));
    EXPECT_EQ(list.ButtonsFor(3), (Buttons{false, false, false, false}));
    // The vector is cut behind the model's back, so reload() has to follow before the model is
    // asked again.
    fields.resize(1);
    list.reload();
    EXPECT_EQ(list.ButtonsFor(0), (Buttons{false, false, true, true}));
}

// ---- the visitor's e-mail field ------------------------------------------

struct VisitorCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // ASCII letters, digits or underscores.
    const char *name;
    std::function<void(FormFieldListModel &)> change;
    // The position expected from UserEmailIndex(), counted among the fields with the mail flag and
    // not among all rows; -1 stands for no field.
    qint16 stored;
};

class VisitorField : public ::testing::TestWithParam<VisitorCase>
{
};

// Fields: Nome, E-mail (mail), Note, Ufficio (mail), Altro (mail); the
// visitor's field is "Ufficio", the second with the e-mail flag.
TEST_P(VisitorField, IsKeptByTheFieldItselfThroughChangesOfTheList)
{
    std::vector<FormFieldItem> fields{field("Nome"), field("E-mail", FormFieldText, false, true), field("Note"),
                                      field("Ufficio", FormFieldText, false, true),
                                      field("Altro", FormFieldText, false, true)};
    FormFieldListModel list(fields);
    // Position 1 counts mail fields alone: E-mail is 0, Ufficio 1 and Altro 2, although Ufficio is
    // in row 3.
    list.chooseMailField(1);
    ASSERT_EQ(list.ChosenMailField(), 1);
    GetParam().change(list);
    EXPECT_EQ(list.UserEmailIndex(), GetParam().stored);
}

// Takes the item by value, so the flag changes on a copy and the list sees nothing until the
// result is passed to replace().
FormFieldItem withMail(FormFieldItem item, bool mail)
{
    item.setMail(mail);
    return item;
}

// The choice belongs to the field, not to its number: with E-mail removed or unflagged, Ufficio
// becomes the first mail field and 1 turns into 0. When Ufficio itself is removed or loses its
// flag the result is 0 too, but now because E-mail, the first one left, takes its place. With no
// mail field left, or no valid choice, -1 is expected; 3 is invalid because the positions run from
// 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisitorField,
    ::testing::Values(
        VisitorCase{"Unchanged", [](FormFieldListModel &) {}, 1},
        VisitorCase{"AnEarlierMailFieldRemoved", [](FormFieldListModel &l) { l.remove(1); }, 0},
        VisitorCase{"AMailFieldAddedBefore",
                    [](FormFieldListModel &l) {
                        // Appended as row 5, then carried up to row 0, one step a call. The mail
                        // fields are then Nuova 0, E-mail 1 and Ufficio 2.
                        l.append(field("Nuova", FormFieldText, false, true));
                        l.moveUp(5);
                        l.moveUp(4);
                        l.moveUp(3);
                        l.moveUp(2);
                        l.moveUp(1);
                    },
                    2},
        VisitorCase{"MovedAboveTheOther", [](FormFieldListModel &l) { l.moveUp(3); l.moveUp(2); }, 0},
        VisitorCase{"AnotherFieldLosesItsFlag",
                    [](FormFieldListModel &l) { l.replace(1, withMail(l.field(1), false)); }, 0},
        VisitorCase{"ItLosesItsFlag", [](FormFieldListModel &l) { l.replace(3, withMail(l.field(3), false)); }, 0},
        VisitorCase{"ItIsRemoved", [](FormFieldListModel &l) { l.remove(3); }, 0},
        VisitorCase{"EveryMailFieldIsRemoved",
                    [](FormFieldListModel &l) {
                        // Removed from the highest row down, so that the rows still to be removed
                        // keep their numbers.
                        l.remove(4);
                        l.remove(3);
                        l.remove(1);
                    },
                    -1},
        VisitorCase{"NoneChosen", [](FormFieldListModel &l) { l.chooseMailField(-1); }, -1},
        VisitorCase{"APositionBeyondTheMailFields", [](FormFieldListModel &l) { l.chooseMailField(3); }, -1}),
    [](const ::testing::TestParamInfo<VisitorCase> &info) { return std::string(info.param.name); });

TEST(FormFieldListModel, RefreshingTheChoicesFallsBackToTheFirstMailField)
{
    std::vector<FormFieldItem> fields{field("Nome"), field("E-mail", FormFieldText, false, true),
                                      field("Ufficio", FormFieldText, false, true)};
    FormFieldListModel list(fields);
    EXPECT_EQ(list.ChosenMailField(), std::nullopt);
    EXPECT_EQ(list.UserEmailIndex(), -1) << "nothing chosen stays nothing until the choices are shown";
    EXPECT_EQ(list.MailFieldCaptions(), (QStringList{"E-mail", "Ufficio"}));
    EXPECT_EQ(list.RefreshMailChoice(), 0);
    list.chooseMailField(1);
    // Row 2 is Ufficio, chosen just above by its mail position 1. Without the flag it drops out of
    // the captions, and the refreshed choice goes back to E-mail at 0.
    list.replace(2, withMail(list.field(2), false));
    EXPECT_EQ(list.MailFieldCaptions(), QStringList{"E-mail"});
    EXPECT_EQ(list.RefreshMailChoice(), 0);
    list.replace(1, withMail(list.field(1), false));
    EXPECT_EQ(list.RefreshMailChoice(), std::nullopt);
    EXPECT_EQ(list.UserEmailIndex(), -1);
}

// ---- the checks ---------------------------------------------------------------

struct SettingsCase
{
    const char *name;
    const char *mailTo;
    bool accept;
    const char *conditions;
    const char *title;
    int text; // 0: accepted
    // Compared just when a warning is expected; in the accepted rows it is a filler.
    FormChecks::SettingsProblem::Box box;
};

class FormSettingsCheck : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(FormSettingsCheck, WarnsInOrder)
{
    const SettingsCase &row = GetParam();
    FormChecks::Settings settings{QString::fromUtf8(row.mailTo), row.accept, QString::fromUtf8(row.conditions),
                                  QString::fromUtf8(row.title)};
    const auto problem = FormChecks::CheckSettings(settings);
    if (row.text == 0) {
        EXPECT_EQ(problem, std::nullopt);
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->text, row.text);
    EXPECT_EQ(problem->box, row.box);
    // A number without a text behind it would still match above, so the text is looked up as well.
    EXPECT_TRUE(GetResText(row.text).size() > 10);
}

using Box = FormChecks::SettingsProblem::Box;
// The rows pin the order of the checks: NoRecipient also has blank conditions, yet the recipient
// is reported, and ConditionsAndTitleBlank gives 1120 for the conditions before the title gets its
// turn. Spaces or line breaks alone count as blank. With accept false, empty conditions and title
// pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormSettingsCheck,
    ::testing::Values(SettingsCase{"NoRecipient", "", true, "", "", 1124, Box::MailTo},
                      SettingsCase{"NoAtSign", "info.esempio.it", true, "", "", 1005, Box::MailTo},
                      SettingsCase{"TwoAtSigns", "a@b@esempio.it", false, "", "", 1005, Box::MailTo},
                      SettingsCase{"EndsWithAFullStop", "info@esempio.it.", false, "", "", 1005, Box::MailTo},
                      SettingsCase{"ALineBreakInside", "info@esempio.it\r\nBcc:x.it", false, "", "", 1005, Box::MailTo},
                      SettingsCase{"AValidAddress", "info@esempio.it", false, "", "", 0, Box::MailTo},
                      SettingsCase{"ConditionsAndTitleBlank", "info@esempio.it", true, "  ", "", 1120, Box::Accept},
                      SettingsCase{"OnlyLineBreaksAsConditions", "info@esempio.it", true, "\r\n", "T", 1120, Box::Accept},
                      SettingsCase{"TitleBlank", "info@esempio.it", true, "Privacy", " ", 1121, Box::AcceptTitle},
                      SettingsCase{"BothGiven", "info@esempio.it", true, "Privacy", "Titolo", 0, Box::MailTo},
                      SettingsCase{"BlankButNotAsked", "info@esempio.it", false, "", "", 0, Box::MailTo}),
    [](const ::testing::TestParamInfo<SettingsCase> &info) { return std::string(info.param.name); });

TEST(FormFieldCheck, WantsACaptionAndAnswersForTheKindsThatListThem)
{
    using FieldBox = FormChecks::FieldProblem::Box;
    // Caption and answers are both missing here, and the caption is the one reported. The last
    // argument is the number of answers.
    EXPECT_EQ(FormChecks::CheckField("  ", FormFieldList, 0),
              (FormChecks::FieldProblem{FormChecks::NoCaptionText, FieldBox::Description}));
    for (const int type : {FormFieldList, FormFieldMultipleChoice, FormFieldSingleChoice}) {
        EXPECT_EQ(FormChecks::CheckField("Città", type, 0),
                  (FormChecks::FieldProblem{FormChecks::NoAnswersText, FieldBox::Answers}));
        EXPECT_EQ(FormChecks::CheckField("Città", type, 1), std::nullopt);
    }
    EXPECT_EQ(FormChecks::CheckField("Nome", FormFieldText, 0), std::nullopt);
    EXPECT_EQ(FormChecks::CheckField("Nome", FormFieldText, 2), std::nullopt) << "leftover answers are no fault";
}

TEST(FormFieldCheck, AnswerButtonsFollowTheSelectedAnswer)
{
    using Buttons = FormChecks::AnswerButtons;
    // The flags stand in another order than in the list's Buttons: here up and down come last.
    // With three answers, row 0 cannot go up and row 2 cannot go down; a single answer can do
    // neither, yet keeps the first two flags.
    EXPECT_EQ(FormChecks::AnswerButtonsFor(-1, 3), (Buttons{false, false, false, false}));
    EXPECT_EQ(FormChecks::AnswerButtonsFor(0, 3), (Buttons{true, true, false, true}));
    EXPECT_EQ(FormChecks::AnswerButtonsFor(1, 3), (Buttons{true, true, true, true}));
    EXPECT_EQ(FormChecks::AnswerButtonsFor(2, 3), (Buttons{true, true, true, false}));
    EXPECT_EQ(FormChecks::AnswerButtonsFor(0, 1), (Buttons{true, true, false, false}));
}

} // namespace
