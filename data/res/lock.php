<?php
/*
 * Guard of the reserved pages, kept in the site's "res" folder.  Every
 * reserved page includes it first thing, after setting $JumpPage to its own
 * file name; a visitor without a live session is sent to "login.html" and
 * the page is remembered, so that the login brings him back to it.
 *
 * "login.php" includes this file too, with QX_LOGIN_PAGE defined, for the
 * helpers only.  The layout of "config.php" is described in "login.php".
 *
 * One host may serve several sites built with the program side by side
 * ("/a/", "/b/"), each with its own accounts, and PHP keeps the sessions of
 * all of them in one place.  So a session belongs to the site it was opened
 * for: the site's own cookie, sent back to the site's folder alone, and a
 * session that another site opened admits nobody here, whatever user it
 * names.
 */

// The site is written in Windows-1252.  PHP labels what it sends with its
// default_charset, UTF-8 on ordinary hosting, and that label outweighs the
// pages' own declaration; so the right one goes out before any output, for
// the reserved pages and for "login.php" alike.
if (!headers_sent()) {
    header('Content-Type: text/html; charset=windows-1252');
}

// The site's root folder, where the pages, "login.html" and "login.php" are.
function qx_site_folder(): string
{
    return dirname(__DIR__);
}

// $tses, $usr and $pss of "config.php"; no accounts when it is missing, so
// that nobody gets in.
function qx_read_config(): array
{
    $tses = 300;
    $usr = [];
    $pss = [];
    $file = __DIR__ . '/config.php';
    if (is_file($file)) {
        include $file;
    }
    return [
        'tses' => is_numeric($tses) && (int)$tses > 0 ? (int)$tses : 300,
        'usr' => is_array($usr) ? array_values($usr) : [],
        'pss' => is_array($pss) ? array_values($pss) : [],
    ];
}

// What names this site among those on the host: its folder on the server.
function qx_site_id(): string
{
    return substr(hash('sha256', qx_site_folder()), 0, 20);
}

// The site's folder as the visitor's browser asks for it ("/", "/a/"),
// taken from the address of the script that runs (a reserved page or
// "login.php", both in the site's root folder).  A folder whose name a
// browser may spell in another way gives "/": the cookie's name, the
// site's own, still keeps the sites apart.
function qx_site_address(): string
{
    $folder = str_replace('\\', '/', dirname((string)($_SERVER['SCRIPT_NAME'] ?? '/')));
    $folder = rtrim($folder, '/') . '/';
    return preg_match('#^/([A-Za-z0-9_~-][A-Za-z0-9._~-]*/)*$#D', $folder) === 1 ? $folder : '/';
}

function qx_start_session(): void
{
    if (session_status() === PHP_SESSION_ACTIVE) {
        return;
    }
    // Only ids this server made are taken, and the cookie is out of the
    // pages' scripts' reach.
    ini_set('session.use_strict_mode', '1');
    ini_set('session.use_only_cookies', '1');
    $https = !empty($_SERVER['HTTPS']) && strtolower((string)$_SERVER['HTTPS']) !== 'off';
    session_name('QX' . qx_site_id());
    session_set_cookie_params([
        'lifetime' => 0,
        'path' => qx_site_address(),
        'secure' => $https,
        'httponly' => true,
        'samesite' => 'Lax',
    ]);
    session_start();
    // Each session is marked with the site that opened it.  One that another
    // site opened (its id sent here under this site's cookie) stays as it
    // is, that site's: this site goes on with a new one of its own.
    $site = qx_site_id();
    if (isset($_SESSION['qx_site']) && !hash_equals($site, (string)$_SESSION['qx_site'])) {
        session_regenerate_id(false);
        $_SESSION = [];
    }
    $_SESSION['qx_site'] = $site;
}

// A page of this site that the visitor may be sent to: a plain file name
// (letters, digits, "_" and "-", ending in ".html" or ".php") of an existing
// file in the site's root folder.  Anything else, an address of another
// site or a path above the root among them, gives null.
function qx_site_page($name): ?string
{
    if (!is_string($name) || !preg_match('/^[A-Za-z0-9_-]+\.(html|php)$/D', $name)) {
        return null;
    }
    return is_file(qx_site_folder() . '/' . $name) ? $name : null;
}

// Sends the visitor to a page of the site, relative to the site's root.
function qx_redirect(string $page): void
{
    header('Cache-Control: no-store, private');
    header('Location: ' . $page, true, 303);
    exit;
}

// Whether the session holds a login to this site that has not been idle
// too long.
function qx_session_alive(int $idleSeconds): bool
{
    if (empty($_SESSION['qx_user']) || !isset($_SESSION['qx_last'])
        || !hash_equals(qx_site_id(), (string)($_SESSION['qx_site'] ?? ''))) {
        return false;
    }
    return time() - (int)$_SESSION['qx_last'] <= $idleSeconds;
}

// Remembers in the session (this site's, qx_start_session) a login of user.
function qx_admit(string $user): void
{
    $_SESSION['qx_user'] = $user;
    $_SESSION['qx_last'] = time();
}

function qx_guard_page($jumpPage): void
{
    $config = qx_read_config();
    qx_start_session();
    if (!qx_session_alive($config['tses'])) {
        unset($_SESSION['qx_user'], $_SESSION['qx_last']);
        $page = qx_site_page($jumpPage);
        if ($page !== null) {
            $_SESSION['qx_jump'] = $page;
        }
        qx_redirect('login.html');
    }
    $_SESSION['qx_last'] = time();
    header('Cache-Control: no-store, private');
}

if (!defined('QX_LOGIN_PAGE')) {
    qx_guard_page($JumpPage ?? null);
}
