<?php
/*
 * Mail engine of the site's e-mail forms, kept in the site's "res" folder.
 * It only defines functions: requested on its own it does nothing.
 *
 * Each form on a page posts to its own script beside this file,
 * "mail_<page key>_<form key>.php", which the site build writes as these
 * lines, joined by CR LF, every text a single-quoted literal with "\" and "'"
 * escaped (nothing in them is ever interpolated):
 *
 *     <?php
 *     if (!headers_sent()) header('Content-Type: text/html; charset=windows-1252');
 *     require_once __DIR__ . '/formmail.php';
 *     qx_form_mail(array(
 *         'mail_to' => 'owner@example.com',
 *         'subject' => 'Richiesta dal sito',
 *         'message' => array('Grazie', 'Lo staff'),
 *         'fields' => array(
 *             array(
 *                 'name' => 'Itm_1',
 *                 'caption' => 'Nome',
 *                 'kind' => 0,
 *                 'needed' => true,
 *                 'mail' => false,
 *                 'multi_line' => false,
 *                 'options' => array(),
 *             ),
 *         ),
 *         'accept' => false,
 *         'confirm' => null,
 *         'next_page' => 'home.html',
 *         'transition_style' => array(),
 *         'texts' => array(
 *             'missing' => 'Valore mancante per il campo ',
 *             'bad_address' => 'Indirizzo e-mail non valido per il campo ',
 *             'accept' => 'Prima di poter proseguire ...',
 *         ),
 *     ));
 *     ?>
 *
 *   mail_to    receives the data and sends both mails;
 *   subject    of the mail with the data;
 *   message    the lines that open the mail with the data;
 *   fields     in the form's order: the control's name, the caption, the
 *              kind (0 text, 1 list, 2 check boxes "<name>_sub_<k>" from 1,
 *              3 radio buttons), whether the validator checks it (required
 *              and not kind 2), whether it holds an address, whether it is a
 *              text area, and the options of kinds 1 to 3;
 *   accept     the visitor must choose the radio button "accept" valued "1";
 *   confirm    null, or array('field' => control name, 'subject' => ...,
 *              'message' => lines, 'data' => ...): a confirmation to the
 *              address the visitor gave there, which carries the author's
 *              subject and lines only and never the visitor's data ('data'
 *              is no longer heeded), so that nobody can have the site mail
 *              his own text to someone else;
 *   next_page  the page, in the site's root folder, the visitor lands on;
 *   transition_style
 *              the lines of the style element every page of the site
 *              carries for its page transitions (none in a site without
 *              them), which the pages this script answers with carry too;
 *   texts      the validator's own messages, for the same refusals here.
 *
 * All text is Windows-1252, as the site's pages are, and so are the mails,
 * which say so.  The form asks the browser to post in Windows-1252
 * (accept-charset); a value that comes all the same as UTF-8 beyond ASCII
 * (from a browser that went by a server announcing UTF-8, or another
 * client) is read as such, each character Windows-1252 lacks becoming its
 * numeric reference ("&#8594;") as a browser would post it.  The script accepts
 * only a POST, reads only the fields it knows, repeats every check of the
 * page's validator, and sends nothing for a post that fails one of them, for
 * a value no browser posts from that control (a list, a line break in a
 * one-line control, a control character, a choice that is none of the
 * control's options), for a value longer than its control may hold
 * (QX_FORM_MAX_LINE_BYTES, QX_FORM_MAX_AREA_BYTES), or for a confirmation
 * address that is not one single address; the visitor gets a plain page that
 * says why, and a post larger than PHP takes gets a page of its own.
 *
 * Each address may send QX_FORM_MAX_POSTS forms within
 * QX_FORM_WINDOW_SECONDS, all forms of the site together; the count is kept
 * by "qx_store.php" in the site's own records folder, and when it cannot be
 * kept no form is sent.
 */

require_once __DIR__ . '/qx_store.php';

if (!headers_sent()) {
    header('Content-Type: text/html; charset=windows-1252');
}

const QX_FORM_MAX_POSTS = 5;
const QX_FORM_WINDOW_SECONDS = 600;
// The most a one-line field and a text area may hold, in bytes.
const QX_FORM_MAX_LINE_BYTES = 1024;
const QX_FORM_MAX_AREA_BYTES = 65536;

const QX_FORM_TEXT = 0;
const QX_FORM_LIST = 1;
const QX_FORM_CHECK_BOXES = 2;
const QX_FORM_RADIO_BUTTONS = 3;

// ------------------------------------------------------------------ answers

// A plain page telling the visitor why nothing was sent, which lets the
// browser into page transitions as the form's page does; ends the script.
function qx_form_refuse(array $form, int $status, string $message, array $headers = []): void
{
    http_response_code($status);
    header('Cache-Control: no-store, private');
    foreach ($headers as $line) {
        header($line);
    }
    $text = htmlspecialchars($message, ENT_QUOTES | ENT_SUBSTITUTE, 'Windows-1252');
    $style = array_filter((array)($form['transition_style'] ?? []), 'is_string');
    echo '<!DOCTYPE html>', "\r\n",
        '<html><head>', $style ? "\r\n" . implode("\r\n", $style) . "\r\n" : '',
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">',
        '<title>Modulo non inviato</title></head>', "\r\n",
        '<body style="font-family: Tahoma, sans-serif; font-size: 10pt;">', "\r\n",
        '<p>', $text, '</p>', "\r\n",
        '<p><a href="javascript:history.back()">Torna al modulo</a></p>', "\r\n",
        '</body></html>', "\r\n";
    exit;
}

// ------------------------------------------------------------ posted values

// The posted value of a control, in Windows-1252: '' when the browser sent
// none, null when it sent something no control of the form posts (an array
// of values).
function qx_form_posted(string $name): ?string
{
    if (!isset($_POST[$name])) {
        return '';
    }
    return is_string($_POST[$name]) ? qx_form_windows1252($_POST[$name]) : null;
}

// A value as the mail carries it: as posted, or, when it reads as UTF-8
// beyond ASCII, converted (see the top of this file).
function qx_form_windows1252(string $value): string
{
    if (preg_match('/[\x80-\xFF]/', $value) !== 1) {
        return $value;
    }
    return qx_utf8_to_windows1252($value, true) ?? $value;
}

// Whether a control of that sort can have posted the value: no control
// character, and no line break but from a text area.
function qx_form_plausible(string $value, bool $multiLine): bool
{
    if (preg_match('/[\x00-\x08\x0B\x0C\x0E-\x1F\x7F]/', $value)) {
        return false;
    }
    return $multiLine || strpbrk($value, "\r\n") === false;
}

// The validator's test of an address: something before the last "@", and a
// dot after it that is not the first character of the domain.
function qx_form_looks_like_address(string $value): bool
{
    $at = strrpos($value, '@');
    if ($at === false || $at < 1) {
        return false;
    }
    $dot = strpos(substr($value, $at + 1), '.');
    return $dot !== false && $dot >= 1;
}

// One single address that can stand in a mail header as it is: what PHP
// takes for an address, and none of the characters that separate, quote or
// name recipients in a header, nor a blank or a line break.
function qx_form_single_address(string $value): bool
{
    return strpbrk($value, "\r\n\t ,;<>\"()") === false && filter_var($value, FILTER_VALIDATE_EMAIL) !== false;
}

// A choice as a browser posts it from a list's entry: its blanks gathered.
function qx_form_choice_text(string $text): string
{
    return trim(preg_replace('/[\t\n\f\r ]+/', ' ', $text), ' ');
}

// Whether the browser posted option as value (qx_form_posted): the same
// text, its blanks perhaps gathered.
function qx_form_is_choice(string $value, string $option): bool
{
    return $value === $option || qx_form_choice_text($value) === qx_form_choice_text($option);
}

// Whether value is one of the options ('' is no choice at all).
function qx_form_among(string $value, array $options): bool
{
    if ($value === '') {
        return true;
    }
    foreach ($options as $option) {
        if (qx_form_is_choice($value, (string)$option)) {
            return true;
        }
    }
    return false;
}

// The values of the form's fields by control name, check boxes as the list
// of their ticked options; or the reason the post is refused: 'forged' for
// what no control of the form posts, 'too_long' with the field for a value
// longer than its control may hold.
function qx_form_read(array $form): array
{
    $values = [];
    foreach ($form['fields'] as $field) {
        $kind = (int)$field['kind'];
        if ($kind === QX_FORM_CHECK_BOXES) {
            $ticked = [];
            foreach ($field['options'] as $k => $option) {
                $value = qx_form_posted($field['name'] . '_sub_' . ($k + 1));
                if ($value === null || !qx_form_plausible($value, false)
                    || ($value !== '' && !qx_form_is_choice($value, (string)$option))) {
                    return [null, 'forged'];
                }
                $ticked[] = $value !== '' ? (string)$option : '';
            }
            $values[$field['name']] = $ticked;
            continue;
        }
        $value = qx_form_posted($field['name']);
        if ($value === null || !qx_form_plausible($value, (bool)$field['multi_line'])) {
            return [null, 'forged'];
        }
        if ($kind === QX_FORM_TEXT) {
            $limit = $field['multi_line'] ? QX_FORM_MAX_AREA_BYTES : QX_FORM_MAX_LINE_BYTES;
            if (strlen($value) > $limit) {
                return [null, 'too_long', $field];
            }
        } else {
            // A required list starts on a "-" that is no option.
            $options = $field['options'];
            if ($kind === QX_FORM_LIST) {
                $options[] = '-';
            }
            if (!qx_form_among($value, $options)) {
                return [null, 'forged'];
            }
            // The option as the form holds it, whatever spelling was posted.
            foreach ($options as $option) {
                if ($value !== '' && qx_form_is_choice($value, (string)$option)) {
                    $value = (string)$option;
                    break;
                }
            }
        }
        $values[$field['name']] = $value;
    }
    return [$values, null];
}

// Whether the post was larger than PHP takes: PHP then drops every field.
function qx_form_post_too_large(): bool
{
    $length = (int)($_SERVER['CONTENT_LENGTH'] ?? 0);
    if ($_POST || $length <= 0) {
        return false;
    }
    $limit = trim((string)ini_get('post_max_size'));
    $bytes = (int)$limit;
    switch (strtoupper(substr($limit, -1))) {
        case 'G':
            $bytes *= 1024;
            // no break
        case 'M':
            $bytes *= 1024;
            // no break
        case 'K':
            $bytes *= 1024;
    }
    return $bytes > 0 && $length > $bytes;
}

// The validator's checks, in its order: the message of the first that
// fails, or null.
function qx_form_check(array $form, array $values): ?string
{
    $texts = $form['texts'];
    foreach ($form['fields'] as $field) {
        if (!$field['needed']) {
            continue;
        }
        $value = $values[$field['name']];
        $quoted = "'" . $field['caption'] . "'";
        switch ((int)$field['kind']) {
            case QX_FORM_TEXT:
                if ($value === '') {
                    return ($field['mail'] ? $texts['bad_address'] : $texts['missing']) . $quoted;
                }
                if ($field['mail'] && !qx_form_looks_like_address($value)) {
                    return $texts['bad_address'] . $quoted;
                }
                break;
            case QX_FORM_LIST:
                // A required list starts on a "-" that is no option.
                if ($value === '' || ($value === '-' && !in_array('-', $field['options'], true))) {
                    return ($field['mail'] ? $texts['bad_address'] : $texts['missing']) . $quoted;
                }
                break;
            case QX_FORM_RADIO_BUTTONS:
                if ($value === '') {
                    return ($field['mail'] ? $texts['bad_address'] : $texts['missing']) . $quoted;
                }
                break;
        }
    }
    if ($form['accept'] && qx_form_posted('accept') !== '1') {
        return $texts['accept'];
    }
    return null;
}

// ------------------------------------------------------------------- mails

function qx_form_caption_of(array $form, string $name): string
{
    foreach ($form['fields'] as $field) {
        if ($field['name'] === $name) {
            return (string)$field['caption'];
        }
    }
    return $name;
}

// The collected data: one line per field, its caption, ": " and the value;
// check boxes give the caption and ":" and then one line per option, three
// blanks and the option when it was ticked.
function qx_form_data(array $form, array $values): string
{
    $data = '';
    foreach ($form['fields'] as $field) {
        $value = $values[$field['name']];
        if (is_array($value)) {
            $data .= $field['caption'] . ':';
            foreach ($value as $option) {
                $data .= "\n   " . $option;
            }
            $data .= "\n";
        } else {
            $data .= $field['caption'] . ': ' . preg_replace('/\r\n|\r/', "\n", $value) . "\n";
        }
    }
    return $data;
}

// A header's text as it may stand in the header: one line, and encoded when
// it holds more than printable ASCII.
function qx_form_header_text(string $text): string
{
    $text = str_replace(["\r", "\n"], '', $text);
    if (!preg_match('/[^\x20-\x7E]/', $text)) {
        return $text;
    }
    return '=?windows-1252?B?' . base64_encode($text) . '?=';
}

function qx_form_headers(string $from): string
{
    return implode("\r\n", [
        'From: ' . $from,
        'MIME-Version: 1.0',
        'Content-Type: text/plain; charset=windows-1252',
        'Content-Transfer-Encoding: 8bit',
    ]);
}

function qx_form_send(string $to, string $from, string $subject, string $body): bool
{
    return mail($to, qx_form_header_text($subject), $body, qx_form_headers($from));
}

// ------------------------------------------------------------- post limits

// Counts a post from the address unless it already sent as many as it may
// within the window; whether it may send this one, or null when the count
// cannot be kept.
function qx_form_take_turn(string $address, int $now): ?bool
{
    [$kept, $allowed] = qx_with_record('form_posts', function (array $record) use ($address, $now) {
        $kept = [];
        foreach ($record as $sender => $times) {
            $recent = array_values(array_filter((array)$times, function ($time) use ($now) {
                return is_int($time) && $now - $time < QX_FORM_WINDOW_SECONDS;
            }));
            if ($recent) {
                $kept[$sender] = $recent;
            }
        }
        $allowed = count($kept[$address] ?? []) < QX_FORM_MAX_POSTS;
        if ($allowed) {
            $kept[$address][] = $now;
        }
        return [$kept, $allowed];
    });
    return $kept ? (bool)$allowed : null;
}

// ------------------------------------------------------------------- a post

function qx_form_mail(array $form): void
{
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        qx_form_refuse($form, 405, 'Questa pagina riceve solo i dati inviati dal modulo.', ['Allow: POST']);
    }
    $owner = (string)$form['mail_to'];
    if (!qx_form_single_address($owner)) {
        qx_form_refuse($form, 500, "Il modulo non \xE8 configurato correttamente: nessun dato \xE8 stato inviato.");
    }

    if (qx_form_post_too_large()) {
        qx_form_refuse($form, 413, "I dati inviati sono troppo grandi per essere ricevuti: nessun dato \xE8 stato inviato.");
    }
    $read = qx_form_read($form);
    [$values, $forged] = $read;
    if ($forged === 'too_long') {
        qx_form_refuse($form, 413, "Il testo del campo '" . $read[2]['caption'] . "' \xE8 troppo lungo: nessun dato \xE8 stato inviato.");
    }
    if ($forged !== null) {
        qx_form_refuse($form, 400, "I dati ricevuti non provengono dal modulo: nessun dato \xE8 stato inviato.");
    }
    $refusal = qx_form_check($form, $values);
    if ($refusal !== null) {
        qx_form_refuse($form, 400, $refusal);
    }

    $confirmTo = null;
    if ($form['confirm'] !== null) {
        $name = (string)$form['confirm']['field'];
        $address = $values[$name] ?? '';
        if (is_string($address) && $address !== '') {
            if (!qx_form_single_address($address)) {
                qx_form_refuse($form, 400, $form['texts']['bad_address'] . "'" . qx_form_caption_of($form, $name) . "'");
            }
            $confirmTo = $address;
        }
    }

    $seconds = QX_FORM_WINDOW_SECONDS;
    $turn = qx_form_take_turn((string)($_SERVER['REMOTE_ADDR'] ?? ''), time());
    if ($turn === null) {
        qx_form_refuse($form, 503, "Il modulo non pu\xF2 essere inviato in questo momento: riprova pi\xF9 tardi.",
            ['Retry-After: ' . $seconds]);
    }
    if (!$turn) {
        qx_form_refuse($form, 429, 'Da questo indirizzo sono stati inviati troppi moduli: riprova fra '
            . (int)ceil($seconds / 60) . ' minuti.', ['Retry-After: ' . $seconds]);
    }

    $data = qx_form_data($form, $values);
    $body = implode("\n", $form['message']) . "\n\n" . $data;
    if (!qx_form_send($owner, $owner, (string)$form['subject'], $body)) {
        qx_form_refuse($form, 500, "Non \xE8 stato possibile inviare i dati: riprova pi\xF9 tardi.");
    }
    if ($confirmTo !== null) {
        $confirm = $form['confirm'];
        // The author's lines only: never what the visitor typed.
        $body = implode("\n", $confirm['message']) . "\n";
        // The data reached the owner: a confirmation that cannot go out
        // does not undo that.
        qx_form_send($confirmTo, $owner, (string)$confirm['subject'], $body);
    }

    $page = (string)$form['next_page'];
    if (!preg_match('/^[A-Za-z0-9_-]+\.(html|php)$/D', $page)) {
        $page = 'home.html';
    }
    header('Cache-Control: no-store, private');
    // The pages lie in the site's root folder, beside "res".
    header('Location: ../' . $page, true, 303);
    exit;
}
