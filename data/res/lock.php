<?php
/*
 * Guard of the reserved pages, kept in the site's "res" folder.  Every
 * reserved page includes it first thing, after setting $JumpPage to its own
 * file name; a visitor without a live session is sent to "login.html" and
 * the page is remembered, so that the login brings him back to it.
 *
 * "login.php" includes this file too, with QX_LOGIN_PAGE defined, for the
 * helpers only.  The layout of "config.php" is described in "login.php".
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
    session_name('QXSESSION');
    session_set_cookie_params([
        'lifetime' => 0,
        'path' => '/',
        'secure' => $https,
        'httponly' => true,
        'samesite' => 'Lax',
    ]);
    session_start();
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

function qx_session_alive(int $idleSeconds): bool
{
    if (empty($_SESSION['qx_user']) || !isset($_SESSION['qx_last'])) {
        return false;
    }
    return time() - (int)$_SESSION['qx_last'] <= $idleSeconds;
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
