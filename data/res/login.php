<?php
/*
 * Login of the reserved area.  Lives in the site's root folder, next to
 * "login.html", whose form posts the fields "user", "psw" and "Submit" here.
 *
 * It reads "res/config.php", which the site build writes as these lines,
 * joined by CR LF, every literal single-quoted with "\" and "'" escaped:
 *
 *     <?php
 *     if (!headers_sent()) header('Content-Type: text/html; charset=windows-1252');
 *     $tses=300;
 *     $usr = array ('admin','mario');
 *     $pss = array ('$2y$10$....','$2y$10$....');
 *     ?>
 *
 *   $tses  seconds a logged-in visitor may stay idle before the reserved
 *          pages send him back to the login page (always 300);
 *   $usr   the user names of the accounts that have a password, in account
 *          order (administrator first), as typed, in Windows-1252;
 *   $pss   parallel to $usr: each account's password as a bcrypt hash
 *          ("$2y$", from crypt()) of its Windows-1252 bytes, never the
 *          password itself.
 *
 * A reserved page starts with
 *     <?php $JumpPage = '<its own file name>'; include 'res/lock.php'; ?>
 * and "res/lock.php" sends a visitor without a session to "login.html",
 * remembering that page; after a good login the visitor lands there, or on
 * "home.html" when he came to the login page directly.  A wrong user name
 * or password brings the login page back, saying so in its form.
 *
 * One address may have its password checked at most five times within ten
 * minutes; after the fifth failure it may not try again for ten minutes.
 * Each attempt is counted before its password is checked, under the
 * record's lock, so parallel requests cannot check more.  The count is kept
 * by "res/qx_store.php" in the site's own records folder; when it cannot be
 * kept, no password is checked at all.
 *
 * bcrypt reads only the first 72 bytes of a password, and the program takes
 * no longer password: a longer one posted here is refused before any check,
 * so that no password lets in the one it begins with.
 */

// lock.php holds the session and page helpers both scripts share, and sends
// the site's character set before anything else.
const QX_LOGIN_PAGE = true;
require_once __DIR__ . '/res/lock.php';
require_once __DIR__ . '/res/qx_store.php';

// Checked when the user name is unknown, so that a wrong name and a wrong
// password take the same time; its password is random and nobody knows it.
const QX_UNKNOWN_USER_HASH = '$2y$10$qPzJFAc9PZLY6OscVfPHnOhOHl.46BtYUvqIfOJfK6fVmIVw2LGRS';

const QX_MAX_FAILURES = 5;
const QX_FAILURE_WINDOW_SECONDS = 600;
const QX_BLOCK_SECONDS = 600;
// The bytes of a password bcrypt reads.
const QX_MAX_PASSWORD_BYTES = 72;

function qx_account_hash(array $names, array $hashes, string $user): ?string
{
    foreach ($names as $i => $name) {
        if (is_string($name) && hash_equals($name, $user)) {
            return (isset($hashes[$i]) && is_string($hashes[$i])) ? $hashes[$i] : null;
        }
    }
    return null;
}

function qx_password_accepted(array $names, array $hashes, string $user, string $password): bool
{
    $hash = qx_account_hash($names, $hashes, $user);
    $fits = strlen($password) <= QX_MAX_PASSWORD_BYTES;
    $matches = password_verify($fits ? $password : '', $hash ?? QX_UNKNOWN_USER_HASH);
    return $hash !== null && $password !== '' && $fits && $matches;
}

function qx_posted_text(string $field): string
{
    $value = $_POST[$field] ?? '';
    return is_string($value) ? $value : '';
}

// The user name and password as the browser posted them and, when they
// read differently as UTF-8 (a browser told the login page was UTF-8 posts
// them so), in the Windows-1252 that the accounts are kept in.
function qx_posted_credentials(string $user, string $password): array
{
    $candidates = [[$user, $password]];
    $convertedUser = qx_utf8_to_windows1252($user);
    $convertedPassword = qx_utf8_to_windows1252($password);
    if ($convertedUser !== null && $convertedPassword !== null
        && ($convertedUser !== $user || $convertedPassword !== $password)) {
        $candidates[] = [$convertedUser, $convertedPassword];
    }
    return $candidates;
}

// ------------------------------------------------------------ failed logins

// The record without what no longer counts: failures older than the window
// and blocks that have ended.
function qx_pruned(array $record, int $now): array
{
    $kept = [];
    foreach ($record as $address => $entry) {
        $fails = array_values(array_filter((array)($entry['fails'] ?? []),
            function ($time) use ($now) { return is_int($time) && $now - $time < QX_FAILURE_WINDOW_SECONDS; }));
        $until = (int)($entry['until'] ?? 0);
        if ($fails || $until > $now) {
            $kept[$address] = ['fails' => $fails, 'until' => $until];
        }
    }
    return $kept;
}

// Counts an attempt of the address before its password is checked: gives
// the seconds it must still wait (0 when it may try now, and the attempt is
// counted as a failure until the login succeeds), or null when the record
// cannot be kept.  The fifth attempt within the window starts the block, so
// that no sixth is checked while the fifth is.
function qx_take_attempt(string $address, int $now): ?int
{
    [$kept, $wait] = qx_with_record('login_failures', function (array $record) use ($address, $now) {
        $record = qx_pruned($record, $now);
        $entry = $record[$address] ?? ['fails' => [], 'until' => 0];
        if ($entry['until'] > $now) {
            return [$record, $entry['until'] - $now];
        }
        $entry['fails'][] = $now;
        if (count($entry['fails']) >= QX_MAX_FAILURES) {
            $entry = ['fails' => [], 'until' => $now + QX_BLOCK_SECONDS];
        }
        $record[$address] = $entry;
        return [$record, 0];
    });
    return $kept ? (int)$wait : null;
}

function qx_forget_failures(string $address, int $now): void
{
    qx_with_record('login_failures', function (array $record) use ($address, $now) {
        $record = qx_pruned($record, $now);
        unset($record[$address]);
        return [$record, null];
    });
}

// The login page with a notice in its form, in the form's own font: in the
// empty row between the form's header and its fields.  The page as the
// build wrote it, so that it looks, and lets the browser in and out, as
// every page of the site does.
function qx_login_page(string $notice): string
{
    $row = '<tr><td colspan="2" style="font-weight: bold; color: #C00000;">' . $notice . '</td></tr>';
    $page = @file_get_contents(qx_site_folder() . '/login.html');
    $form = strpos((string)$page, '<form method="post" action="login.php">');
    $spacer = '<tr><td colspan="2"></td></tr>';
    $at = $form === false ? false : strpos((string)$page, $spacer, $form);
    if (is_string($page) && $at !== false) {
        return substr_replace($page, $row, $at, strlen($spacer));
    }
    return '<html><head><title>Area riservata</title></head><body>'
        . '<p style="text-align: center; font-weight: bold; color: #C00000;">' . $notice . '</p>'
        . '<p style="text-align: center;"><a href="login.html">Area riservata</a></p></body></html>';
}

// Answers with the login page holding notice; ends the script.
function qx_answer_with_login_page(int $status, string $notice, array $headers = []): void
{
    http_response_code($status);
    header('Cache-Control: no-store, private');
    foreach ($headers as $line) {
        header($line);
    }
    echo qx_login_page($notice);
    exit;
}

// No login can be checked now.
function qx_refuse_unavailable(): void
{
    qx_answer_with_login_page(503, "L'accesso all'area riservata non \xE8 disponibile in questo momento: "
        . "riprova pi\xF9 tardi.", ['Retry-After: 600']);
}

// The visitor's address must wait.
function qx_refuse_while_blocked(int $seconds): void
{
    $minutes = max(1, (int)ceil($seconds / 60));
    qx_answer_with_login_page(429, 'Troppi tentativi di accesso non riusciti da questo indirizzo: riprova fra '
        . $minutes . ($minutes === 1 ? ' minuto.' : ' minuti.'), ['Retry-After: ' . $seconds]);
}

// ------------------------------------------------------------------- login

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    qx_redirect('login.html');
}

$address = (string)($_SERVER['REMOTE_ADDR'] ?? '');
$now = time();
$blocked = qx_take_attempt($address, $now);
if ($blocked === null) {
    qx_refuse_unavailable();
}
if ($blocked > 0) {
    qx_refuse_while_blocked($blocked);
}

$config = qx_read_config();
qx_start_session();

$user = null;
foreach (qx_posted_credentials(qx_posted_text('user'), qx_posted_text('psw')) as [$name, $password]) {
    if (qx_password_accepted($config['usr'], $config['pss'], $name, $password)) {
        $user = $name;
        break;
    }
}
if ($user === null) {
    // Counted already.
    qx_answer_with_login_page(200, 'Username o password errati.');
}
qx_forget_failures($address, $now);

// A fresh id, so that a session id planted before the login is worth nothing.
session_regenerate_id(true);
qx_admit($user);
$target = qx_site_page($_SESSION['qx_jump'] ?? '') ?? 'home.html';
unset($_SESSION['qx_jump']);
qx_redirect($target);
