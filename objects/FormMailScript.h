#pragma once

#include <QString>

class FormObject;

// The server's side of an e-mail form: the script "res/mail_<page>_<key>.php"
// the form posts to.  It holds what the form sends and where, every text a
// single-quoted PHP literal (nothing is ever interpolated), and hands it to
// the mail engine "formmail.php" beside it, a file of the program's own,
// which checks the post again as the page's validator did and sends the
// mails.  Its layout is described at the top of that engine.
class FormMailScript
{
public:
    // The engine the scripts include, in the program's "res" folder and in
    // the site's.
    static inline const QString EngineFile = QStringLiteral("formmail.php");
    // Where the engine keeps its count of posts (and the login its failures).
    static inline const QString StoreFile = QStringLiteral("qx_store.php");

    // confirmationPage: the file the visitor is led to after sending, in the
    // site's root folder (beside "res").
    FormMailScript(const FormObject &form, const QString &confirmationPage);

    QString Build() const;

private:
    QString Fields() const;
    QString Confirmation() const;
    // The lines of the style element every page of the site carries for
    // its page transitions, for the pages the engine answers with.
    QString TransitionStyle() const;

    const FormObject &m_form;
    QString m_confirmationPage;
};
