#include "DivMeasurer.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "HeadlessChromium.h"
#include "HeadlessFirefox.h"
#include "MeasuringPageInBrowsers.h"
#include "ProcessMemory.h"
#include "TestEnvironment.h"
#include "WholeHeight.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
// An 80 x 20 PNG picture in a "data:" address, as a page may carry it.
#define PICTURE_BASE64                                                                                                 \
    "iVBORw0KGgoAAAANSUhEUgAAAFAAAAAUCAIAAACVui2AAAAAMElEQVR42u3PAQ0AAAgDoCeyma0Mag4nGwVI9bwSYWFhYWFhYWFhYWFhYWFhYeHrF" \
    "saiyiqjgjOMAAAAAElFTkSuQmCC"
#define PICTURE_ADDRESS "data:image/png;base64," PICTURE_BASE64
// A 40 x 20 JPEG photo whose camera asks for a quarter turn: 20 x 40 as a
// browser shows it.
#define TURNED_PHOTO_ADDRESS                                                                                           \
    "data:image/jpeg;base64,"                                                                                        \
    "/9j/4QAiRXhpZgAATU0AKgAAAAgAAQESAAMAAAABAAYAAAAAAAD/4AAQSkZJRgABAQAAAQABAAD/2wBDABQODxIPDRQSEBIXFRQY" \
    "HjIhHhwcHj0sLiQySUBMS0dARkVQWnNiUFVtVkVGZIhlbXd7gYKBTmCNl4x9lnN+gXz/2wBDARUXFx4aHjshITt8U0ZTfHx8fHx8" \
    "fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHz/wAARCAAUACgDASIAAhEBAxEB/8QAFQABAQAAAAAA" \
    "AAAAAAAAAAAAAAX/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAAAAT/xAAUEQEAAAAAAAAAAAAAAAAA" \
    "AAAA/9oADAMBAAIRAxEAPwCeAvSAAAAAAAAAAP/Z"

struct Sample
{
    const char *name;
    const char *style;
    const char *content;
    // Measured in the browser as the page's box holds content: in a table
    // cell, which keeps the margins at its edges that the quirks do not
    // drop (a plain block lets them out).
    bool inBoxCell = false;
    // Measured short, it would hide its last pixels under the box's edge
    // (a form: its buttons): within the tolerance is not enough.
    bool neverShort = false;
};

// The e-mail form as its build writes it: captions at the left of a
// 360-pixel form, a text line, a text area, a list, check boxes, option
// buttons, the acceptance block and the buttons.
#define MAIL_FONT "font:8pt Tahoma; color:#000000; "
#define MAIL_FIELD "border:1px solid; background-color:#FFFFFF; padding:1px 2px; margin:0px; box-sizing:border-box; " \
                   "line-height:14px; "
#define MAIL_LINE MAIL_FIELD "height:18px; "
#define MAIL_BUTTON                                                                                                    \
    "font:8pt Tahoma; color:#000000; background-color:#C0C0C0; border: 1px solid; padding:1px 6px; margin:0px; "   \
    "box-sizing:border-box; line-height:14px; height:18px"
#define MAIL_CHOICE " style=\"width:13px; height:13px; margin:3px 3px 3px 4px; padding:0px\""
const char *const MailFormLeft =
    "<script Language=\"JavaScript\" Type=\"text/javascript\"><!--\r\nfunction ChkFrm_8_01(oForm)\r\n{\r\n"
    "sAlert1 = \"Valore mancante per il campo \";\r\nreturn (true);\r\n}\r\n//--></script>\r\n"
    "<form action=\"res/mail_pg003_8_01.php\" method=\"post\" onsubmit=\"return ChkFrm_8_01(this)\" "
    "language=\"JavaScript\">\r\n"
    "<table align=\"center\" width=\"360\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"" MAIL_FONT "\">\r\n"
    "<tr>\r\n   <td width=\"68\" align=\"right\" valign=\"top\">Nome </td>\r\n   <td width=\"292\">\r\n"
    "<input type=\"text\" name=\"Itm_1\" style=\"" MAIL_FONT MAIL_LINE "width: 146\">\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td width=\"68\" align=\"right\" valign=\"top\">Messaggio </td>\r\n   <td width=\"292\">\r\n"
    "<textarea name=\"Itm_2\" rows=\"5\" style=\"" MAIL_FONT MAIL_FIELD "height:74px; width: 292\"></textarea>\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td width=\"68\" align=\"right\" valign=\"top\">Citt&agrave; </td>\r\n   <td width=\"292\">\r\n"
    "<select name=\"Itm_3\" style=\"" MAIL_FONT MAIL_LINE "width: 292\">\r\n<option selected=\"selected\">-</option>\r\n"
    "<option>Roma</option>\r\n<option>Milano</option>\r\n</select>\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td width=\"68\" align=\"right\" valign=\"top\">Interessi </td>\r\n   <td width=\"292\">\r\n"
    "<input type=\"checkbox\" name=\"Itm_4_sub_1\" value=\"Sport\"" MAIL_CHOICE ">Sport<br>\r\n"
    "<input type=\"checkbox\" name=\"Itm_4_sub_2\" value=\"Musica\"" MAIL_CHOICE ">Musica\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td width=\"68\" align=\"right\" valign=\"top\">Sesso </td>\r\n   <td width=\"292\">\r\n"
    "<input type=\"radio\" name=\"Itm_5\" value=\"M\"" MAIL_CHOICE ">M<br>\r\n<input type=\"radio\" name=\"Itm_5\" "
    "value=\"F\"" MAIL_CHOICE ">F"
    "\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td colspan=\"2\"><hr align=\"center\" size=\"1\" noshade>Condizioni<br>\r\n"
    "<textarea rows=\"3\" style=\"" MAIL_FONT MAIL_FIELD "height:46px; width: 292\">Testo delle condizioni</textarea>"
    "<br><center><input type=\"radio\" name=\"accept\"" MAIL_CHOICE "> Accetto<input type=\"radio\" name=\"accept\" "
    "checked" MAIL_CHOICE "> Non accetto</center>\r\n   </td>\r\n</tr>\r\n</table>\r\n"
    "<center><input type=\"submit\" value=\"  Invia  \" style=\"" MAIL_BUTTON "\">&nbsp;\r\n"
    "<input type=\"reset\" value=\" Reset \" style=\"" MAIL_BUTTON "\"></center>\r\n</form>\r\n";

// Captions above the fields of a narrow form.
const char *const MailFormAbove =
    "<form action=\"res/mail_pg003_8_02.php\" method=\"post\" onsubmit=\"return ChkFrm_8_02(this)\" "
    "language=\"JavaScript\">\r\n"
    "<table align=\"center\" width=\"142\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"" MAIL_FONT "\">\r\n"
    "<tr>\r\n   <td>\r\nNome <br>\r\n<input type=\"text\" name=\"Itm_1\" style=\"" MAIL_FONT MAIL_LINE
    "width: 71\">\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td>\r\nNote lunghe da scrivere <br>\r\n<textarea name=\"Itm_2\" rows=\"3\" style=\"" MAIL_FONT MAIL_FIELD
    "height:46px; width: 142\"></textarea>\r\n   </td>\r\n</tr>\r\n"
    "<tr>\r\n   <td>\r\n   </td>\r\n</tr>\r\n</table>\r\n"
    "<center><input type=\"submit\" value=\" Invia \" style=\"" MAIL_BUTTON "\">&nbsp;\r\n"
    "<input type=\"reset\" value=\" Reset \" style=\"" MAIL_BUTTON "\"></center>\r\n</form>\r\n";

// What the callers measure, with what may reach them: box titles and
// descriptions, gallery titles and pop-up descriptions, the text object's
// converted rich text (paragraphs, spans, breaks, pictures, links, a
// scrolling marquee), the e-mail form, and the markup a text that carries
// its own HTML may hold.
const Sample HeightSamples[] = {
    {"box title", "padding:0px 5px; width:300; overflow:hidden; font:8pt Tahoma", "Titolo della casella"},
    {"bold Tahoma wrapping", "padding:0px 5px; width:120; overflow:hidden; font:bold 8pt Tahoma",
     "Un titolo in grassetto che va a capo su diverse righe della casella"},
    {"box description", "padding:0px 5px; width:160; overflow:hidden; font:8pt Tahoma",
     "Una descrizione un poco pi&ugrave; lunga che va a capo su diverse righe nella casella"},
    {"box bold italic", "padding:0px 5px; width:150; overflow:hidden; font:italic bold 10pt Arial",
     "Prodotti e servizi della nostra azienda per la casa e il giardino"},
    {"padded caption", "padding: 3px; width:120; font: 8pt Arial", "Descrizione dell'immagine con qualche parola in pi&ugrave;"},
    {"gallery title", "width:109; overflow:hidden; font:8pt Arial", "Foto delle vacanze al mare con gli amici di sempre"},
    {"pop-up description", "width:480; overflow:hidden; font:8pt Arial",
     "La spiaggia di sabbia bianca vista dalla collina alle prime luci del mattino, con le barche dei pescatori "
     "che rientrano in porto e il faro ancora acceso sulla punta del promontorio"},
    {"Verdana", "padding:0px 5px; width:200; overflow:hidden; font:9pt Verdana",
     "Verdana &egrave; larga: questa riga si spezza prima delle altre"},
    {"MS Sans Serif", "padding:0px 5px; width:180; overflow:hidden; font:8pt MS Sans Serif",
     "Il carattere dei dialoghi, con un testo che occupa due righe"},
    {"Times 14pt bold", "padding:0px 5px; width:260; overflow:hidden; font:bold 14pt Times New Roman", "Un titolo grande"},
    {"text: a span that starts with a break", "width:400",
     "<p style=\"text-align:left\"><span style=\"font:10pt Courier New\">uno</span>"
     "<span style=\"font:12pt Liberation Serif\"><br>due<br></span></p>"},
    // The picture stands on the baseline: the line's gap below the
    // baseline holds the line's last pixel.
    {"text: a picture on a line, then a larger font", "width:247",
     "<p style=\"text-align:left\"><span style=\"font:12pt Liberation Serif; line-height:18px; color:#000000\">"
     "Il nostro logo:  <img src=\"images/foto.jpg\" height=\"24\" width=\"40\" border=\"0\"> in piccolo.<br></span>"
     "<span style=\"font:14pt Georgia; line-height:22px; color:#2E7D32\">Arrivederci!</span></p>", true, true},
    {"unknown face", "width:300; font:10pt Pippo", "Un carattere che non c'&egrave;"},
    {"text: one paragraph", "width:400",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\">Hello <b>world</b>again<br></span></p>"},
    {"text: two paragraphs", "width:300",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\">Hello</span></p>"
     "<p style=\"text-align:center\"><span style=\"font:10pt Arial; color:#000000\"><b>Title</b></span></p>"},
    {"text: two fonts", "width:220",
     "<p style=\"text-align:left\"><span style=\"font:12pt Times New Roman; color:#000080\">Benvenuti nel "
     "nostro sito. Qui trovate le notizie della settimana e gli appuntamenti del mese.<br></span>"
     "<span style=\"font:10pt Tahoma; color:#000000\">Seconda riga in un altro carattere.<br></span></p>"},
    {"text: formatting", "width:300",
     "<p style=\"text-align:justify\"><span style=\"font:9pt Verdana; color:#000000\">Testo <i>corsivo</i>, "
     "<u>sottolineato</u>, x<sup>2</sup> e H<sub>2</sub>O con <a href=\"pg002.html\">un collegamento</a> "
     "che continua su una seconda riga<br></span></p>"},
    {"text: justified Verdana", "width:300",
     "<p style=\"text-align:justify\"><span style=\"font:10pt Verdana; color:#000000\">Perch&eacute; la luce del "
     "mattino &egrave; migliore, partiremo alle 6. Il costo &egrave; di 12 &euro; a testa; chi non pu&ograve; venire "
     "ci scriva: cos&igrave; organizziamo le auto. Temperatura prevista 18&deg;C, direzione &#8594; nord, &#937; come "
     "ultima lettera.</span></p>"},
    {"superscript", "width:300", "x<sup>2</sup>"},
    {"subscript", "width:300", "H<sub>2</sub>O"},
    {"text: picture with sizes", "width:400",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\">Prima riga  <img "
     "src=\"images/pg001_0_01_00.jpg\" height=\"50\" width=\"100\" border=\"0\" galleryimg=\"no\" "
     "style=\"vertical-align:bottom\">  dopo<br></span></p>"},
    {"text: picture alone", "width:400",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\"> <img "
     "src=\"images/pg001_0_01_00.jpg\" height=\"120\" width=\"160\" border=\"0\" galleryimg=\"no\" "
     "style=\"vertical-align:bottom\"> </span></p>"},
    {"text: pictures on lines of their own", "width:375",
     "<p style=\"text-align:left\"><span style=\"font:8pt Arial; line-height:12px; color:#000000\"> <img "
     "src=\"images/pg001_0_01_00.jpg\" height=\"180\" width=\"240\" border=\"0\" galleryimg=\"no\" "
     "style=\"vertical-align:bottom\">  <img src=\"images/pg001_0_01_01.jpg\" height=\"150\" width=\"200\" border=\"0\" "
     "galleryimg=\"no\" style=\"vertical-align:bottom\"> <br>La sala grande accoglie fino a cento persone.<br>"
     "Prenotate per tempo!</span></p>"},
    {"text: breaks and pictures", "width:300",
     "<p style=\"text-align:left\"><span style=\"font:8pt Tahoma; color:#000000\">Riga<br><br> <img "
     "src=\"images/pg001_0_01_01.gif\" height=\"40\" width=\"40\" border=\"0\" galleryimg=\"no\" "
     "style=\"vertical-align:bottom\"> <br>fine<br></span></p>"},
    {"text: save error", "width:300",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\"><span style=\"color:#FF0000\">"
     "[Save error: 3, 0]</span><br></span></p>"},
    {"text: marquee left", "width:300",
     "<marquee behavior=\"scroll\" direction=\"left\" scrolldelay=\"1\" scrollamount=\"5\"><p style=\"text-align:left\">"
     "<span style=\"font:10pt Arial; color:#000000\">Un testo che scorre da destra verso sinistra senza mai andare a "
     "capo<br></span></p></marquee>"},
    {"picture with sizes", "width:300", "<img src=\"images/x.jpg\" width=\"100\" height=\"50\">"},
    {"picture from its file", "width:300", "<img src=\"images/foto.jpg\">"},
    {"picture, width only", "width:300", "<img src=\"images/foto.jpg\" width=\"60\">"},
    {"picture in its address, width only", "width:300", "testo <img src=\"" PICTURE_ADDRESS "\" width=\"100\">"},
    {"turned photo in its address", "width:300", "<img src=\"" TURNED_PHOTO_ADDRESS "\">"},
    {"tall picture from its file", "width:300", "testo <img src=\"images/alta.png\"> testo"},
    {"picture between words", "width:300", "testo <img src=\"images/x.jpg\" width=\"100\" height=\"50\"> testo"},
    {"picture with border", "width:300", "<img width=\"100\" height=\"50\" border=\"2\">"},
    {"two pictures, two lines", "width:300", "<img width=\"100\" height=\"50\"><br><img width=\"100\" height=\"50\">"},
    {"line-height in the style", "width:300; line-height:20px", "riga uno<br>riga due"},
    {"line-height on a span", "width:300", "<span style=\"line-height:20px\">riga uno<br>riga due</span>"},
    {"line-height 150%", "width:300", "<p style=\"line-height:150%\">riga uno<br>riga due</p>"},
    {"line-height 1.5", "width:300; font:8pt Tahoma; line-height:1.5", "riga uno<br>riga due"},
    {"trailing break", "width:300", "riga<br>"},
    {"two trailing breaks", "width:300", "riga<br><br>"},
    {"three trailing breaks", "width:300", "riga<br><br><br>"},
    {"only a break", "width:300", "<br>"},
    {"break first", "width:300", "<br>riga"},
    {"break in a small span", "width:300", "<span style=\"font:8px Arial\">y<br><br></span>"},
    {"empty", "width:300", ""},
    {"empty with padding", "width:300; padding:5px", ""},
    {"border in the style", "width:200; border:2px solid #000000; padding:4px", "Testo nel riquadro"},
    {"border, padding, unitless", "width:150; border:3px solid #FF0000; padding:0px 5px; font:8pt Tahoma",
     "Un testo che va a capo dentro il bordo"},
    {"heading 1", "width:300", "<h1>Titolo</h1>", true},
    {"heading 1 and text", "width:300", "<h1>Titolo</h1>testo"},
    {"heading 2 and paragraph", "width:300", "<h2>Titolo</h2><p>testo</p>"},
    {"heading 3 in Arial", "width:300; font-family:Arial", "<h3>Sezione</h3>testo"},
    {"font size 1", "width:300", "<font size=\"1\">Testo</font>"},
    {"font size 5", "width:300", "<font size=\"5\">Testo</font>"},
    {"font size 7", "width:300", "<font size=\"7\">Testo</font>"},
    {"font size +2", "width:300", "<font size=\"+2\">Testo</font>"},
    {"font face and size", "width:300", "<font face=\"Verdana\" size=\"2\">Testo</font>"},
    {"font Courier New", "width:300", "<font face=\"Courier New\">Testo</font>"},
    {"font-size 24px", "width:300", "<span style=\"font-size:24px\">Testo</span>"},
    {"big and small", "width:300", "<big>grande</big> <small>piccolo</small>"},
    {"list", "width:300", "<ul><li>uno</li><li>due</li></ul>", true},
    {"numbered list and text", "width:300", "<ol><li>uno</li><li>due</li><li>tre</li></ol>testo"},
    {"paragraphs", "width:300", "<p>a</p><p>b</p>"},
    {"centre and rule", "width:300", "<center>centrato</center><hr>sotto"},
    {"block quote", "width:300", "<blockquote>citazione</blockquote>", true},
    {"script only", "width:300", "<script>var a = 1;</script>"},
    {"bordered table", "width:300",
     "<table border=\"1\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"},
    {"table padding and spacing", "width:300",
     "<table border=\"0\" cellpadding=\"5\" cellspacing=\"3\" width=\"100%\"><tr><td>a</td><td>b</td></tr></table>"},
    {"table border 3, spacing 0", "width:300",
     "<table border=\"3\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>a</td></tr><tr><td>b</td></tr></table>"},
    {"table with styled cells", "width:300",
     "<table style=\"border:1px solid #000000\" cellspacing=\"0\"><tr><td style=\"padding:6px; font:10pt Arial\">"
     "uno</td><td style=\"border:2px solid\">due</td></tr></table>"},
    {"table with wrapping cells", "width:200",
     "<table border=\"1\" width=\"100%\"><tr><td>Una cella con un testo lungo che va a capo</td><td>breve</td></tr>"
     "</table>"},
    {"table with a field", "width:300",
     "<table cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"font:8pt Tahoma\"><tr><td>Nome</td><td>"
     "<input type=\"text\" style=\"font:8pt Tahoma; border:1px solid; width: 150\"></td></tr><tr><td>Testo</td><td>"
     "<textarea rows=\"3\" style=\"font:8pt Tahoma; border:1px solid; width: 150\"></textarea></td></tr></table>"},
    {"table object", "width:300",
     "<div style=\"position: relative; height:55px; width:274px\">\r\n<div style=\"position: absolute; top:0px; "
     "left:0px; width:92px; height:28px; border: 1px solid #000000; background-color: #FFFFFF; padding: 5px; "
     "font: 10pt Tahoma; color: #000000; text-align: left; \">uno</div><div style=\"position: absolute; top:27px; "
     "left:0px; width:92px; height:28px; border: 1px solid #000000; background-color: #FFFFFF; padding: 5px; "
     "font: 10pt Tahoma; color: #000000; text-align: left; \"></div>\r\n</div>"},
    {"gallery table", "width:540",
     "<table border=\"0\" cellpadding=\"0\" cellspacing=\"3\" width=\"100%\">\r\n   <tr>\r\n"
     "      <td width=\"25%\" valign=\"top\">\r\n<div style=\"position:relative; width:131px; height:131px; border: 1px "
     "outset;background-color: #E0E0E0;\">\r\n<img src=\"pg001/5_00/p_sea_view.jpg\" width=\"109\" height=\"81\" "
     "alt=\"sea_view.jpg\" style=\"position:absolute; top:17px; left:10px; border:1px inset;\"><span "
     "style=\"position:absolute; overflow:hidden; top:111px; left:10px; width:111px; height:14; font:8pt Arial; "
     "color:#000000; text-align:center\">Sea</span></div>\r\n      </td>\r\n"
     "      <td width=\"25%\">&nbsp;</td>\r\n      <td width=\"25%\">&nbsp;</td>\r\n      <td width=\"25%\">&nbsp;</td>\r\n"
     "   </tr>\r\n</table>\r\n"},
    {"text field", "width:300", "<input type=\"text\">"},
    {"text field after a word", "width:300", "x<input type=\"text\">"},
    {"styled text field", "width:300", "<input type=\"text\" style=\"font:8pt Tahoma; border:1px solid; width: 150\">"},
    {"check boxes", "width:300", "<input type=\"checkbox\" name=\"a\" value=\"x\">x<br><input type=\"checkbox\">y"},
    {"option buttons", "width:300", "<input type=\"radio\" name=\"a\" value=\"x\">x<br><input type=\"radio\">y"},
    {"check box alone", "width:300", "<input type=\"checkbox\">"},
    {"buttons", "width:300",
     "<center><input type=\"submit\" value=\" Invia \" style=\"" MAIL_BUTTON "\">&nbsp;<input type=\"reset\" "
     "value=\" Reset \" style=\"" MAIL_BUTTON "\"></center>"},
    {"button element", "width:300", "<button>ok</button>"},
    // Fields the page frames, in a font it names (which this page does not
    // carry for a visitor's Firefox, as a site does): Chromium's size.
    // Firefox lays the rows of a text area out a pixel taller in a font of
    // some sizes.
    {"styled text area", "width:300",
     "<textarea rows=\"3\" style=\"font:8pt Tahoma; border:1px solid; width: 150\">Testo</textarea>"},
    {"styled list field", "width:300",
     "<select style=\"font:8pt Tahoma; border:1px solid; width: 150\"><option>-</option><option>uno</option></select>"},
    {"hidden field", "width:300", "<input type=\"hidden\" name=\"a\" value=\"b\">"},
    {"frame", "width:400", "<iframe src=\"pagina.html\"></iframe>"},
    {"sized frame between words", "width:400", "prima <iframe width=\"200\" height=\"60\"></iframe> dopo"},
    {"frame without a border, sized by its style", "width:400",
     "<iframe frameborder=\"0\" style=\"width:120px; height:90px\"></iframe>"},
    {"frame with text for browsers without frames", "width:400", "<iframe>\r\n<p>Il vostro browser</p></iframe>"},
    // Pictures drawn in SVG: 300 x 150 unless sized, what they draw inside
    // them; a paragraph the parser takes out of one follows it, and a style
    // sheet in one holds for the page.
    {"picture drawn in SVG", "width:400", "<svg><circle r=\"5\"/></svg>"},
    {"SVG sized by its attributes, between words", "width:400",
     "prima <svg width=\"120\" height=\"40\"><text y=\"30\">testo</text></svg> dopo"},
    {"SVG sized by its style", "width:400", "<svg width=\"10\" style=\"width:50px; height:70px\"></svg>"},
    {"paragraph taken out of an SVG", "width:400", "<svg><p>x"},
    // A side its attributes and style leave out follows from the other at
    // the proportions of its viewBox, four numbers apart by blanks or a
    // comma; with neither side, the picture is as wide as its container.
    {"SVG of proportions alone", "width:400", "<svg viewBox=\"0 0 100 50\"></svg>"},
    {"SVG of a width and proportions", "width:400", "<svg viewBox=\"0 0 300 30\" width=\"300\"></svg>"},
    {"SVG of a styled width and proportions", "width:400", "<svg style=\"width:100px\" viewBox=\"0 0 10 20\"></svg>"},
    {"SVG of half the width and proportions", "width:400", "<svg width=\"50%\" viewBox=\"0,0,100,50\"></svg>"},
    {"SVG of a bounded width and proportions", "width:400",
     "<svg style=\"max-width:120px\" viewBox=\" 0 0 1e2 5e1 \"></svg>"},
    {"SVG of proportions in a padded block", "width:400",
     "<div style=\"padding:0 50px\"><svg viewBox=\"0 0 100 50\"></svg></div>"},
    {"SVG of proportions in a table", "width:400",
     "<table width=\"200\"><tr><td><svg viewBox=\"0 0 100 50\"></svg></td></tr></table>"},
    {"SVG of a width, no viewBox", "width:400", "<svg width=\"100\"></svg>"},
    {"SVG of a height, no viewBox", "width:400", "<svg height=\"60\"></svg>"},
    {"SVG of a viewBox of three numbers", "width:400", "<svg viewBox=\"0 0 100\"></svg>"},
    {"SVG of a viewBox with a side of 0", "width:400", "<svg viewBox=\"0 0 100 0\"></svg>"},
    {"SVG of a viewBox ending in a comma", "width:400", "<svg viewBox=\"0 0 100 50,\"></svg>"},
    {"style sheet in an SVG", "width:400",
     "<svg width=\"10\" height=\"10\"><style>.inSvg { font-size: 40px }</style></svg><p class=\"inSvg\">x</p>"},
    {"rule of size 1", "width:300", "<hr align=\"center\" size=\"1\" noshade>Condizioni", true},
    {"cell height attribute", "width:300", "<table><tr><td height=60>x</td></tr></table>"},
    {"cell height, quoted", "width:300", "<table cellpadding=\"2\"><tr><td height=\"40\">a</td><td>b</td></tr></table>"},
    {"cell height below its text", "width:300", "<table><tr><td height=\"5\">testo</td></tr></table>"},
    {"row height attribute", "width:300", "<table><tr height=\"45\"><td>a</td></tr><tr><td>b</td></tr></table>"},
    {"table height attribute", "width:300", "<table height=\"90\" border=\"1\"><tr><td>a</td></tr></table>"},
    {"band rows of a frame", "width:300",
     "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td colspan=\"3\" height=\"5\" "
     "bgcolor=\"#E0E0E0\"></td></tr><tr><td width=\"5\"></td><td><div style=\"width:50px; height:30px\"></div>"
     "</td><td width=\"5\"></td></tr><tr><td colspan=\"3\" height=\"5\"></td></tr></table>"},
    {"rule opening a cell", "width:300",
     "<table cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"font:8pt Tahoma\"><tr><td>"
     "<hr align=\"center\" size=\"1\" noshade>Privacy<br>\r\n</td></tr></table>",
     false, true},
    // Margins in the page's box: the quirks drop the default ones at the
    // cell's start (through empty blocks and first children) and a
    // paragraph's or preformatted block's at its end; the page's own, and
    // those in a formatting root of their own, all count.
    {"margins the page sets", "width:300", "<p style=\"margin:10px 0 12px\">testo</p>", true},
    {"empty paragraph, then a list", "width:300",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial\"></span></p><ul><li>uno</li></ul>", true},
    {"list in a division", "width:300", "<div><ul><li>uno</li></ul></div>testo", true},
    {"empty blocks between lines", "width:300", "prima<p></p><div style=\"margin-top:30px\"></div>dopo", true},
    {"preformatted at the end", "width:300", "testo<pre>riga uno\r\nriga due</pre>", true},
    {"figure", "width:300", "<figure>foto</figure>", true},
    // A line break after a block of its own is a line of its own.
    {"figure, then a line break", "width:300", "<figure>foto</figure><br>", true},
    {"section, then a line break", "width:300", "<section>testo</section><br>", true},
    // A list in a list of any kind has no margins of its own.
    {"list of definitions in an item", "width:300", "<ul><li>uno<dl><dt>a</dt><dd>b</dd></dl></li></ul>testo", true},
    {"list in a definition", "width:300", "<dl><dt>a</dt><dd><ol><li>uno</li></ol></dd></dl>testo", true},
    {"margins in inner cells", "width:300",
     "<table><tr><td><p>uno</p><p>due</p></td><td><ul><li>a</li></ul></td></tr></table>", true},
    {"typed blocks in a formatting root", "width:300",
     "<div style=\"display:flow-root; font-family:'Times New Roman'\"><p style=\"text-align:left\"><span "
     "style=\"font:10pt Arial; color:#000000\"><h2>Titolo</h2><ul><li>uno</li></ul><br></span></p></div>\r\n",
     true},
    {"form around a word", "width:300", "<form action=\"x.php\"><center>testo</center></form>", true},
    {"form, then text", "width:300", "<form action=\"x.php\"><center>testo</center></form>dopo", true},
    {"form, then a block", "width:300", "<form><center>testo</center></form><div>dopo</div>", true},
    {"form without margins, then text", "width:300", "<form style=\"margin:0px\"><center>testo</center></form>dopo", true},
    {"form in 8pt Tahoma", "width:300",
     "<form action=\"x.php\" style=\"font:8pt Tahoma\"><input type=\"text\"></form>\r\n", true},
    {"form of a table", "width:300",
     "<form><table cellspacing=\"4\"><tr><td>a</td></tr></table></form>", true},
    {"e-mail form, captions left", "width:368", MailFormLeft, true},
    {"e-mail form, captions above", "width:150", MailFormAbove, true},
    // Scripts raised and lowered by a fraction of an exact size of 13.33
    // pixels, which the engine holds as 13: a text object's last line.
    {"sub- and superscript in 10pt", "width:375px",
     "<p style=\"text-align:left\"><span style=\"font:10pt Courier New; color:#000000\">EV = "
     "log<sub>2</sub>(N<sup>2</sup>/t)</span></p>",
     true, true},
};

// What Chromium and Firefox draw at heights of their own, Firefox the
// taller: lists and text areas in its frame and room, the sign of a
// picture that cannot be read (and a box must hold either).
const Sample FieldSamples[] = {
    {"missing picture", "width:300", "<img src=\"images/manca.jpg\">"},
    {"missing picture between words", "width:300", "testo <img src=\"images/manca.jpg\"> testo"},
    {"missing picture naming its text", "width:300", "<img src=\"images/manca.jpg\" alt=\"la casa\">"},
    {"text area", "width:300", "<textarea></textarea>"},
    {"text area after a word", "width:300", "x<textarea rows=\"3\"></textarea>"},
    {"list field", "width:300", "<select><option>uno</option></select>"},
    {"list field in 12pt", "width:300", "<select style=\"font-size:12pt\"><option>uno</option></select>"},
    {"list field between words", "width:300", "Citt&agrave; <select><option>Roma</option></select> e note"},
    {"list field the page frames", "width:300", "<select style=\"border:1px solid\"><option>uno</option></select>"},
    {"padded list field", "width:300", "<select style=\"padding:5px\"><option>uno</option></select>"},
    {"list of three rows", "width:300", "<select size=\"3\"><option>uno</option><option>due</option></select>"},
    {"list of several choices", "width:300", "<select multiple><option>uno</option></select>"},
    {"list of several choices, one row", "width:300", "<select multiple size=\"1\"><option>uno</option></select>"},
};

// Labels of a form: no blank inside a line, one label a line.
const Sample WidthSamples[] = {
    {"Tahoma labels", "font:8pt Tahoma; width: 0px", "Nome<br>Cognome<br>Indirizzo_di_posta<br>Messaggio"},
    {"bold Arial labels", "font:bold 10pt Arial; width: 0px", "Citt&agrave;<br>Codice_postale_della_localit&agrave;"},
    // Tahoma has no bold face of its own here: both sides embolden the regular one.
    {"bold Tahoma labels", "font:bold 8pt Tahoma; width: 0px", "Nome<br>Indirizzo_di_posta_elettronica"},
    {"Verdana labels", "font:9pt Verdana; width: 0px", "Telefono<br>Note"},
    {"italic labels", "font:italic 8pt Tahoma; color:#000000; ; width: 0px", "Nome<br>Indirizzo_e-mail<br>"},
    {"Times labels", "font:12pt Times New Roman; width: 0px", "Nome_e_cognome<br>Data_di_nascita"},
};

// The folder the measuring page lies in, with the pictures its samples name.
class MeasuringFolder
{
public:
    MeasuringFolder()
    {
        QDir().mkpath(m_folder.file(QStringLiteral("images")));
        QImage(120, 80, QImage::Format_RGB32).save(m_folder.file(QStringLiteral("images/foto.jpg")));
        QImage(64, 200, QImage::Format_RGB32).save(m_folder.file(QStringLiteral("images/alta.png")));
    }
    QString path() const { return m_folder.path(); }

private:
    TestFolder m_folder;
};

using MeasuringPageInBrowsers::browserMeasures;
using MeasuringPageInBrowsers::measuringPage;
using MeasuringPageInBrowsers::visitorsFirefoxDom;

// Ours against Chromium's, within the render host's tolerance; the whole
// table is printed, so that a run shows every figure.
template <size_t N>
void expectAgreement(const Sample (&samples)[N], const QList<int> &browser, const QString &folder, bool height)
{
    CurrentFolderScope scope(folder);
    const DivMeasurer measurer(BlankPage);
    std::printf("%-32s %6s %9s\n", "case", "ours", "Chromium");
    for (size_t i = 0; i < N; ++i) {
        const int ours = measurer.measure(QString::fromUtf8(samples[i].style), QString::fromUtf8(samples[i].content),
                                          height);
        std::printf("%-32s %6d %9d\n", samples[i].name, ours, browser[int(i)]);
        const double tolerance = std::max(2.0, 0.05 * browser[int(i)]);
        EXPECT_LE(std::abs(ours - browser[int(i)]), tolerance)
            << samples[i].name << ": ours " << ours << ", Chromium " << browser[int(i)];
        // A form measured short hides its last row, the buttons, under the
        // edge of its box.
        if (std::strstr(samples[i].content, "<form") || samples[i].neverShort) {
            EXPECT_GE(ours, browser[int(i)]) << samples[i].name << ": the box is too short";
        }
    }
}

} // namespace

// The samples as blocks of the measuring page, each as the caller measures it.
template <size_t N>
QStringList heightBlocks(const Sample (&samples)[N])
{
    QStringList blocks;
    for (const Sample &s : samples)
        blocks << MeasuringPageInBrowsers::block(QString::fromUtf8(s.style), QString::fromUtf8(s.content), s.inBoxCell);
    return blocks;
}

TEST(DivMeasurer, HeightsAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    const QStringList blocks = heightBlocks(HeightSamples);
    MeasuringFolder folder;
    QString error;
    const QList<int> browser = browserMeasures(folder.path(), measuringPage(blocks, true), &error);
    ASSERT_EQ(browser.size(), int(std::size(HeightSamples))) << error.toStdString();
    expectAgreement(HeightSamples, browser, folder.path(), true);
}

// The samples' heights as the measurer, Chromium and Firefox (as a
// visitor runs it) give them, printed, each handed to check.
template <size_t N, class Check>
void compareWithBothBrowsers(const Sample (&samples)[N], const Check &check)
{
    ASSERT_TRUE(HeadlessChromium::present() && HeadlessFirefox::present()) << "Chromium or Firefox is not installed";
    const QString page = measuringPage(heightBlocks(samples), true);
    MeasuringFolder folder;
    QString error;
    const QList<int> chromium = browserMeasures(folder.path(), page, &error);
    ASSERT_EQ(chromium.size(), int(N)) << "Chromium: " << error.toStdString();
    const QList<int> firefox = browserMeasures(folder.path(), page, &error, visitorsFirefoxDom);
    ASSERT_EQ(firefox.size(), int(N)) << "Firefox: " << error.toStdString();

    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    std::printf("%-38s %6s %9s %8s\n", "case", "ours", "Chromium", "Firefox");
    for (size_t i = 0; i < N; ++i) {
        const Sample &sample = samples[i];
        const int ours = measurer.measure(QString::fromUtf8(sample.style), QString::fromUtf8(sample.content), true);
        std::printf("%-38s %6d %9d %8d\n", sample.name, ours, chromium[int(i)], firefox[int(i)]);
        check(sample, ours, chromium[int(i)], firefox[int(i)]);
    }
}

TEST(DivMeasurer, FieldsAreAsHighAsTheTallerBrowserDrawsThem)
{
    compareWithBothBrowsers(FieldSamples, [](const Sample &sample, int ours, int chromium, int firefox) {
        const int taller = std::max(chromium, firefox);
        EXPECT_GE(ours, taller) << sample.name << ": the box would cut the field";
        EXPECT_LE(ours - taller, std::max(2.0, 0.05 * taller)) << sample.name << ": ours " << ours << ", " << taller;
    });
}

TEST(DivMeasurer, WidthsOfUnbreakableLinesAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    // A browser keeps a zero-width block at zero; the block that holds the
    // widest line is what the measuring page gives, so Chromium measures
    // the lines' own width.
    QStringList blocks;
    for (const Sample &s : WidthSamples)
        blocks << QStringLiteral("<div style=\"") + QString::fromUtf8(s.style)
                      + QStringLiteral("\"><span id=\"m%1\" style=\"white-space:nowrap; display:inline-block\">")
                      + QString::fromUtf8(s.content) + QStringLiteral("</span></div>");
    MeasuringFolder folder;
    QString error;
    const QList<int> browser = browserMeasures(folder.path(), measuringPage(blocks, false), &error);
    ASSERT_EQ(browser.size(), int(std::size(WidthSamples))) << error.toStdString();
    expectAgreement(WidthSamples, browser, folder.path(), false);
}

TEST(DivMeasurer, AMissingBlankPageIsAnError)
{
    TestFolder folder;
    try {
        const DivMeasurer measurer(folder.file(QStringLiteral("_blank.html")));
        FAIL() << "a measurer without its blank page";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::FileNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("_blank.html"))) << e.description().toStdString();
    }
}

TEST(DivMeasurer, PicturesAreReadOnlyFromTheCurrentFolder)
{
    // A picture without sizes takes the size of the local file it names;
    // one outside the current folder, or named by an address, is missing
    // and shows as the broken-picture sign, 24 pixels as Firefox draws it.
    MeasuringFolder folder;
    TestFolder outside;
    QImage(30, 300, QImage::Format_RGB32).save(outside.file(QStringLiteral("fuori.png")));
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    const auto height = [&](const QString &src) {
        return measurer.measure(QStringLiteral("width:300"), QStringLiteral("<img src=\"") + src + QStringLiteral("\">"),
                                true);
    };
    EXPECT_EQ(height(QStringLiteral("images/foto.jpg")), 80);
    EXPECT_EQ(height(QStringLiteral("images/alta.png")), 200);
    EXPECT_EQ(height(QStringLiteral("../") + QDir(outside.path()).dirName() + QStringLiteral("/fuori.png")), 24);
    EXPECT_EQ(height(outside.file(QStringLiteral("fuori.png"))), 24);
    EXPECT_EQ(height(QStringLiteral("file://") + outside.file(QStringLiteral("fuori.png"))), 24);
    EXPECT_EQ(height(QStringLiteral("http://127.0.0.1:9/x.png")), 24);
}

TEST(DivMeasurer, APictureInItsAddressIsMeasuredAtItsOwnProportions)
{
    // The picture a "data:" address carries is as large as it is, or as
    // high as its proportions give for the width set; an address that
    // carries no picture is missing.
    const struct
    {
        const char *img;
        int height;
    } cases[] = {
        {"<img src=\"" PICTURE_ADDRESS "\">", 20},
        {"<img src=\"" PICTURE_ADDRESS "\" width=\"200\">", 50},
        {"<img src=\"DATA:image/png;BASE64," PICTURE_BASE64 "\" width=\"40\">", 10},
        {"<img src=\"data:image/png;base64,bm8gcGljdHVyZQ==\">", 24},
    };
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    for (const auto &c : cases)
        EXPECT_EQ(measurer.measure(QStringLiteral("width:300"), QString::fromLatin1(c.img), true), c.height) << c.img;
}

namespace {

QString nestedTables(int depth, const QString &table, const QString &beside, const QString &inside)
{
    QString html;
    for (int level = 0; level < depth; ++level)
        html += table + QStringLiteral("<tr><td>") + beside + QStringLiteral("<td>");
    html += inside;
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

} // namespace

TEST(DivMeasurer, TablesInTablesMeasureAsWhenEachLayoutIsMadeAnew)
{
    // A table lays its cells out for their narrowest and widest content and
    // at their width, and a table in a cell is laid out each time; what a
    // width gave is taken again, not laid out again.  The figures are those
    // of laying every table out afresh each time it is asked, up to the
    // depth where that takes seconds.
    const QString twoWords = QStringLiteral("due parole");
    const QString longText = QStringLiteral("Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura");
    const struct
    {
        const char *name;
        const char *style;
        QString content;
        int height;
        int width;
    } cases[] = {
        {"auto tables", "width:500", nestedTables(7, QStringLiteral("<table>"), QString(), twoWords), 60, 500},
        {"full-width tables beside a cell", "width:500",
         nestedTables(6, QStringLiteral("<table width=100%>"), QStringLiteral("x y</td>"), longText), 72, 500},
        {"bordered, padded", "width:300",
         nestedTables(5, QStringLiteral("<table border=1 cellpadding=3>"), QStringLiteral("uno</td>"), longText), 250, 300},
        {"centred half-width", "width:400",
         nestedTables(5, QStringLiteral("<table align=center width=50%>"), QString(), longText), 228, 400},
        {"inline tables", "width:250",
         nestedTables(5, QStringLiteral("testo <table style=\"display:inline-table\">"), QString(), longText), 178, 250},
        {"a line that cannot break", "width:120",
         nestedTables(6, QStringLiteral("<table>"), QStringLiteral("a</td>"),
                      QStringLiteral("<span style=\"white-space:nowrap\">") + longText + QStringLiteral("</span>")),
         234, 154},
        {"divisions shown as tables", "width:300",
         QStringLiteral("<div style=\"display:table\"><div style=\"display:table-cell\">").repeated(6) + longText
             + QStringLiteral("</div></div>").repeated(6),
         36, 300},
        {"centred inline tables, the innermost line overflowing", "width:300; text-align:center",
         nestedTables(4, QStringLiteral("<table style=\"display:inline-table\">"), QStringLiteral("a</td>"),
                      QStringLiteral("<div style=\"width:20px; white-space:nowrap\">") + longText
                          + QStringLiteral("</div>")),
         42, 510},
        {"a float in the innermost cell", "width:300",
         nestedTables(5, QStringLiteral("<table width=100%>"), QString(),
                      QStringLiteral("<div style=\"float:left;width:60px;height:50px\"></div>") + longText),
         84, 300},
    };
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    for (const auto &c : cases) {
        const QString style = QString::fromLatin1(c.style);
        EXPECT_EQ(measurer.measure(style, c.content, true), c.height) << c.name;
        EXPECT_EQ(measurer.measure(style, c.content, false), c.width) << c.name;
    }
}

TEST(DivMeasurer, TablesNestedHundredsDeepAreMeasured)
{
    // Each table is laid out once for each width it is asked to fill: laid
    // out anew each time, 150 tables nested would take three to the 150th
    // layouts of the innermost one.  Each level adds its spacing and
    // padding to the height.
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    const QString table = QStringLiteral("<table>");
    const auto height = [&](int depth) {
        return measurer.measure(QStringLiteral("width:500"), nestedTables(depth, table, QString(), QStringLiteral("x")),
                                true);
    };
    const int one = height(1);
    const int level = height(2) - one;
    ASSERT_GT(level, 0);
    EXPECT_EQ(height(150), one + 149 * level);
}

TEST(DivMeasurer, EndTagsThatCloseNothingCostNoMemoryOfTheirOwn)
{
    // Each end tag that closes nothing is a parse error, and the parser
    // would keep a copy of the 510 open blocks with each: 100,000 of them,
    // 700 KB typed, would take 400 MB.  They make no element.
    const QString markup = QStringLiteral("<div>").repeated(510) + QStringLiteral("</span>").repeated(100000)
                           + QStringLiteral("fondo");
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    measurer.measure(QStringLiteral("width:300"), QStringLiteral("x"), true);
    if (!ProcessMemory::restartPeak())
        GTEST_SKIP() << "the system keeps no peak of the memory that can be restarted";
    const qint64 before = ProcessMemory::resident();
    EXPECT_GT(measurer.measure(QStringLiteral("width:300"), markup, true), 0);
    const qint64 peak = ProcessMemory::peak() - before;
    constexpr qint64 Allowed = 64 * 1024 * 1024;
    EXPECT_LT(peak, Allowed) << "the measurement took " << peak / (1024 * 1024) << " MB at its peak";
}

TEST(DivMeasurer, TextInHundredsOfFormattingElementsTakesWhatTheOnesAboveSet)
{
    // Text in hundreds of bold (italic) elements, as the parser reopens
    // them in every paragraph, is laid out as in the one that sets the
    // most: one between that sets something else takes over, and one that
    // unsets what its tag sets keeps the text of the ones inside bold.  A
    // page with a style sheet of its own keeps every element.
    const QString words = QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci");
    const QString bold = QStringLiteral("<b>").repeated(300);
    const QString heights = QStringLiteral("<span style=\"line-height:10px\">") + bold
                            + QStringLiteral("<b style=\"line-height:30px\">") + bold + words;
    const struct
    {
        const char *name;
        QString nested;
        QString flat;
    } cases[] = {
        {"a line height between", heights, QStringLiteral("<b style=\"line-height:30px\">") + words},
        {"a line height between, with a style sheet", QStringLiteral("<style>.z{color:red}</style>") + heights,
         QStringLiteral("<b style=\"line-height:30px\">") + words},
        {"a size above", QStringLiteral("<i style=\"font-size:40px\">") + QStringLiteral("<i>").repeated(600) + words,
         QStringLiteral("<i style=\"font-size:40px\">") + words},
        {"unset above", QStringLiteral("<b>").repeated(10) + QStringLiteral("<b style=\"font-weight:normal\">") + bold + words,
         QStringLiteral("<b>") + words},
        {"font tags in font tags, the innermost setting its size again",
         QStringLiteral("<font size=7 color=red>") + QStringLiteral("<font face=Verdana>").repeated(300)
             + QStringLiteral("<font size=2>") + words,
         QStringLiteral("<font face=Verdana size=2>") + words},
        {"a face reopened in each paragraph",
         (QStringLiteral("<p><font face=Arial size=5>") + words).repeated(3)
             + QStringLiteral("<p><font face=Verdana>") + words,
         (QStringLiteral("<p><font face=Arial size=5>") + words + QStringLiteral("</font></p>")).repeated(3)
             + QStringLiteral("<p><font face=Verdana size=5>") + words},
        {"reopened in each paragraph",
         QStringLiteral("<p>") + QStringLiteral("<b id=b%1>").repeated(600).arg(7) + QStringLiteral("</p>")
             + (QStringLiteral("<p>") + words + QStringLiteral("</p>")).repeated(3),
         QStringLiteral("<p><b></b></p>") + (QStringLiteral("<p><b>") + words + QStringLiteral("</b></p>")).repeated(3)},
    };
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    // As wide as the words take three lines, and four in bold.
    const QString box = QStringLiteral("width:130");
    for (const auto &c : cases)
        EXPECT_EQ(measurer.measure(box, c.nested, true), measurer.measure(box, c.flat, true)) << c.name;
}

TEST(DivMeasurer, BlocksNestedDeepInheritWhatTheBlocksAboveSet)
{
    // What a block sets for its content reaches text hundreds of plain
    // blocks further in, and a block in between that sets it again takes
    // over.
    const QString words = QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci");
    const auto nested = [&](const QString &outer, const QString &middle) {
        return QStringLiteral("<div style=\"%1\">").arg(outer) + QStringLiteral("<div>").repeated(250)
               + QStringLiteral("<div style=\"%1\">").arg(middle) + QStringLiteral("<div>").repeated(250) + words;
    };
    const auto flat = [&](const QString &style) { return QStringLiteral("<div style=\"%1\">").arg(style) + words; };
    const struct
    {
        const char *outer;
        const char *middle;
        const char *takes;
    } cases[] = {
        {"font-size:30px", "", "font-size:30px"},
        {"font-size:30px", "font-size:12px", "font-size:12px"},
        {"white-space:nowrap; font-size:20px", "color:red", "white-space:nowrap; font-size:20px"},
        {"line-height:50px", "font-family:Arial", "line-height:50px; font-family:Arial"},
    };
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    const QString box = QStringLiteral("width:120");
    for (const auto &c : cases) {
        const QString outer = QString::fromLatin1(c.outer);
        const QString middle = QString::fromLatin1(c.middle);
        EXPECT_EQ(measurer.measure(box, nested(outer, middle), true),
                  measurer.measure(box, flat(QString::fromLatin1(c.takes)), true))
            << c.outer << " / " << c.middle;
    }
}

namespace {

// Numbers as browsers read them: spans of a table (colspan from 1 to 1000
// and no room for a column no cell starts in, rowspan to the end of its
// row group), a length of a billion pixels, a font size past 7, a rule's
// size; negative sizes, which browsers drop (in attributes, in styles and
// style sheets, in shorthands), where a negative margin stays; an
// attribute's number read by HTML's rules; a bare number of quirks mode;
// a number of the font multiplied by its size; a height in percent of a
// text's cell.  As high as the taller browser lays them out.
const Sample NumberSamples[] = {
    {"a cell of 100,000,000 columns", "width:300",
     "<table border=1><tr><td colspan=100000000>uno</td></tr><tr><td>a</td><td>b</td></tr></table>"},
    {"a cell of 1000 columns, a row of 3", "width:300",
     "<table border=1 cellspacing=10><tr><td colspan=1000>uno due tre quattro</td><td>y</td></tr>"
     "<tr><td>a</td><td>b</td><td>c</td></tr></table>"},
    {"a cell of 0 rows", "width:300",
     "<table border=1><tr><td rowspan=0>x</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>"},
    {"a cell of 100,000,000 rows, 2 groups", "width:300",
     "<table border=1><tbody><tr><td rowspan=100000000>x</td><td>a</td></tr><tr><td>b</td></tr></tbody>"
     "<tbody><tr><td>c</td><td>d</td></tr></tbody></table>"},
    {"width:1e9px", "width:300",
     "<div style=\"width:1e9px\">uno due tre quattro cinque sei sette otto nove dieci undici dodici</div>"},
    {"a font of size 100,000,000", "width:300", "<font size=100000000>Grande</font>"},
    {"a rule of size 5", "width:300", "sopra<hr size=5>sotto"},
    {"a picture of negative sizes", "width:300", "<img width=-5 height=-5 src=a.gif>x", true},
    {"a picture of a negative height styled", "width:300", "<img style=\"height:-5px\" src=a.gif>x", true},
    {"a frame of a negative height", "width:300", "<iframe height=-5></iframe>x", true},
    {"a division of a negative height", "width:300", "<div style=\"height:-5px\">x</div>", true},
    {"a negative padding beside a positive", "width:300", "<div style=\"padding:10px -5px\">x</div>", true},
    {"a negative border", "width:300", "<div style=\"border:-5px solid\">x</div>", true},
    {"a negative font size in a sheet", "width:300",
     "<style>.piccolo { font-size: -20px }</style><span class=piccolo>x</span>", true},
    {"a negative line height", "width:300", "<div style=\"line-height:-20px\">x</div>", true},
    {"a negative margin below", "width:300", "<div style=\"margin-bottom:-10px\">x</div>y", true},
    {"a table of a negative border", "width:300", "<table border=-5><tr><td>x</td></tr></table>", true},
    {"a table of a negative spacing", "width:300", "<table cellspacing=-5><tr><td>x</td></tr></table>", true},
    {"a height with a sign", "width:300", "<img width=10 height=+50 src=a.gif>x", true},
    {"a height after a blank", "width:300", "<img width=10 height=\" 50\" src=a.gif>x", true},
    {"a bare font size", "width:300", "<span style=\"font-size:30\">x</span>", true},
    {"a unitless line height under a huge font", "width:300",
     "<div style=\"font-size:10000px; line-height:33554431\">x</div>", true},
    {"a line height in ems under a huge font", "width:300",
     "<div style=\"font-size:10000px; line-height:300000em\">x</div>", true},
    {"a height in ems under a huge font", "width:300",
     "<div style=\"font-size:10000px\"><div style=\"height:3000em; line-height:0\">x</div></div>", true},
    {"an SVG of proportions half as high as its cell", "width:300",
     "<svg viewBox=\"0 0 100 50\" height=\"50%\"></svg>x", true},
    {"an SVG of proportions styled half as high", "width:300",
     "<svg viewBox=\"0 0 100 50\" style=\"height:50%\"></svg>x", true},
};

} // namespace

TEST(DivMeasurer, EveryNumberIsMeasuredAsTheTallerBrowserLaysItOut)
{
    compareWithBothBrowsers(NumberSamples, [](const Sample &sample, int ours, int chromium, int firefox) {
        const int taller = std::max(chromium, firefox);
        EXPECT_LE(std::abs(ours - taller), std::max(2.0, 0.05 * taller))
            << sample.name << ": ours " << ours << ", Chromium " << chromium << ", Firefox " << firefox;
    });
}

namespace {

// Small texts of every shape a text too costly to lay out may have, and
// of what sizes its elements: rules of a sheet that pick them, inherited
// fonts and line heights, pictures and their proportions, tables, lines
// kept or broken, what a rule adds before and after.  (Their sheets pick
// elements by classes of their own: the page holds them all.)
#define CLASS_RULES_OF_A_PADDING                                                                                       \
    "<style>.c{color:red}.c{color:red}.c{color:red}.c{padding-top:500px}</style>"
const Sample WholeSamples[] = {
    {"rules of a class, one of a padding", "width:400",
     CLASS_RULES_OF_A_PADDING "<p class=c>x<p class=c>x<p class=c>x", true},
    {"empty rules, then an SVG of proportions", "width:400",
     "<style>.a{}.a{}</style><p class=a>x<p class=a>x<svg viewBox=\"0 0 1 2000\"></svg>", true},
    {"an SVG half as high as its cell", "width:400", "<svg viewBox=\"0 0 100 50\" height=\"50%\"></svg>x", true},
    {"an SVG of proportions in a cell", "width:400",
     "<table><tr><td>uno due<td><svg viewBox=\"0 0 1 3\"></svg></table>", true},
    {"an SVG widened by a negative margin", "width:400",
     "<div style=\"margin:0 -300px\"><svg viewBox=\"0 0 1 1\"></svg></div>", true},
    {"words under padded elements", "width:400",
     "<span style=\"padding:1px\"><span style=\"padding:1px\"><span style=\"padding:1px\">uno due tre quattro "
     "cinque sei sette otto nove dieci undici dodici tredici quattordici quindici sedici</span></span></span>",
     true},
    {"a rule for each paragraph", "width:400",
     "<style>.c1{font-size:30px}.c2{line-height:3}.c3{margin:20px 0}</style><p class=c1>uno<p class=c2>due<p "
     "class=c3>tre",
     true},
    {"pictures in a span", "width:400",
     "<span><img src=a.gif><img src=a.gif><img src=a.gif><svg></svg><svg width=20></svg></span>", true},
    {"a picture of its file, of its width", "width:400",
     "<img src=\"images/foto.jpg\"> e <img src=\"images/foto.jpg\" width=300>", true},
    {"a missing picture naming its text", "width:100", "<img src=manca.gif alt=\"la casa al mare\">", true},
    {"fonts growing inside each other", "width:400",
     "<style>span.g{font-size:1.5em}</style><span class=g>a <span class=g>b <span class=g>c <span class=g>d</span></span>"
     "</span></span>",
     true},
    {"a unitless line height under a larger font", "width:400",
     "<div style=\"line-height:3\"><span style=\"font-size:40px\">uno due tre quattro cinque sei</span></div>", true},
    {"a line height in percent", "width:200", "<p style=\"line-height:300%\">uno due tre quattro cinque</p>", true},
    {"font tags and big", "width:400", "<font size=7>uno <big>due <big>tre</big></big></font>", true},
    {"headings, lists, quotations", "width:300",
     "<h1>Titolo</h1><h2>Sotto</h2><ul><li>uno<li>due<ol><li>tre</ol></ul><blockquote><p>citazione</p></blockquote>"
     "<dl><dt>a<dd>b</dl>",
     true},
    {"a long row over short rows", "width:400",
     "<table border=1 cellpadding=4 cellspacing=6><tr><td>x<td>x<td>x<td>x<tr><td>x<tr><td>x<tr><td>x</table>", true},
    {"cells spanning rows", "width:400",
     "<table border=1><tr><td rowspan=3>uno<br>due<br>tre<br>quattro<td>a<tr><td>b<tr><td>c</table>", true},
    {"a cell's height, a row's, a table's", "width:400",
     "<table height=90><tr height=40><td height=70>x</table>", true},
    {"paddings in percent of the width", "width:400", "<div style=\"padding-top:50%\">x</div>", true},
    {"an aspect ratio", "width:400", "<div style=\"aspect-ratio:1/2\"></div>", true},
    {"rows of a grid", "width:400", "<div style=\"display:grid; grid-template-rows:repeat(3, 60px)\"></div>", true},
    {"text a rule adds before and after", "width:150",
     "<style>.t::before{content:\"prima di tutto \"}.t::after{content:attr(title)}</style>"
     "<p class=t title=\"e dopo ancora\">x",
     true},
    {"a float beside lines", "width:300",
     "<img align=left width=200 height=20>uno due tre quattro cinque sei sette otto nove dieci", true},
    {"floats of a rule", "width:300",
     "<style>.f{float:left;width:150px}</style><div class=f>a b c d e f g</div>uno due tre quattro cinque sei", true},
    {"preformatted lines", "width:400", "<pre>uno\n  due\n\ttre\n&#10;quattro</pre><xmp><b>x</b>\ny</xmp>", true},
    {"a long word in a narrow box", "width:60", "Precipitevolissimevolmente detto", true},
    {"words broken anywhere", "width:60",
     "<p style=\"word-break:break-all\">Precipitevolissimevolmente</p>", true},
    {"characters of another script", "width:100",
     "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6"
     "\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87",
     true},
    {"letters and words spaced", "width:200",
     "<p style=\"letter-spacing:10px; word-spacing:30px; text-indent:100px\">uno due tre quattro</p>", true},
    {"text from top to bottom", "width:400", "<div style=\"writing-mode:vertical-rl\">uno due tre quattro</div>", true},
    {"zoomed", "width:400", "<div style=\"zoom:3\"><p>uno</p></div>", true},
    {"a custom length, a calculation", "width:400",
     "<div style=\"--alto:120px; height:var(--alto)\"></div><div style=\"height:calc(2 * 50px + 1em)\"></div>", true},
    {"boxes of a line", "width:400",
     "testo <span style=\"display:inline-block; padding:20px\">in un riquadro</span> <button>premi</button>", true},
    {"a box moved and raised", "width:400",
     "<div style=\"position:relative; top:40px\">x</div>a<sup>2</sup><span style=\"vertical-align:30px\">b</span>",
     true},
    {"fields", "width:400",
     "<form><input type=text><select size=3><option>a</select><textarea rows=4></textarea><input type=checkbox>"
     "</form>",
     true},
    {"frames, video, canvas, marquee", "width:400",
     "<iframe></iframe><video width=100></video><canvas height=80></canvas><marquee direction=up>x</marquee>", true},
    {"a fieldset, a rule, a legend", "width:400", "<fieldset><legend>titolo</legend>x<hr size=10></fieldset>", true},
    {"negative sizes and margins", "width:400",
     "<div style=\"height:-5px; padding:-3px; margin:-20px 0\">x</div><img width=-5 height=-5 src=a.gif>y", true},
};

} // namespace

TEST(DivMeasurer, AHeightThatHoldsATextWholeHoldsItInBothBrowsers)
{
    // Given without a layout to a text too costly to lay out, the height
    // holds each of these texts whole in both browsers.
    compareWithBothBrowsers(WholeSamples, [](const Sample &sample, int, int chromium, int firefox) {
        const qint64 whole = WholeHeight::of(QString::fromUtf8(sample.style), QString::fromUtf8(sample.content));
        std::printf("%38s whole %lld\n", "", static_cast<long long>(whole));
        EXPECT_GE(whole, std::max(chromium, firefox))
            << sample.name << ": whole " << whole << ", Chromium " << chromium << ", Firefox " << firefox;
    });
}
