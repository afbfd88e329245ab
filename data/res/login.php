<?php
/*
 * Login of the reserved area.  Lives in the site's root folder, next to
 * "login.html", whose form posts the fields "user", "psw" and "Submit" here.
 *
 * It reads "res/config.php", which the site build writes as these lines,
 * joined by CR LF, every literal single-quoted with "\" and "'" escaped:
 *
 *     <?php
 *     $tses=300;
 *     $usr = array ('admin','mario');
 *     $pss = array ('$2y$10$....','$2y$10$....');
 *     ?>
 *
 *   $tses  seconds a logged-in visitor may stay idle before the reserved
 *          pages send him back to the login page (always 300);
 *   $usr   the user names of the accounts that have a password, in account
 *          order (administrator first), as typed;
 *   $pss   parallel to $usr: each account's password as a bcrypt hash
 *          ("$2y$", from crypt()), never the password itself.
 *
 * A reserved page starts with
 *     <?php $JumpPage = '<its own file name>'; include 'res/lock.php'; ?>
 * and "res/lock.php" sends a visitor without a session to "login.html",
 * remembering that page; after a good login the visitor lands there, or on
 * "home.html" when he came to the login page directly.
 */

// lock.php holds the session and page helpers both scripts share.
const QX_LOGIN_PAGE = true;
require_once __DIR__ . '/res/lock.php';

// Checked when the user name is unknown, so that a wrong name and a wrong
// password take the same time; its password is random and nobody knows it.
const QX_UNKNOWN_USER_HASH = '$2y$10$qPzJFAc9PZLY6OscVfPHnOhOHl.46BtYUvqIfOJfK6fVmIVw2LGRS';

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
    $matches = password_verify($password, $hash ?? QX_UNKNOWN_USER_HASH);
    return $hash !== null && $password !== '' && $matches;
}

function qx_posted_text(string $field): string
{
    $value = $_POST[$field] ?? '';
    return is_string($value) ? $value : '';
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    qx_redirect('login.html');
}

$config = qx_read_config();
qx_start_session();

$user = qx_posted_text('user');
$password = qx_posted_text('psw');

if (!qx_password_accepted($config['usr'], $config['pss'], $user, $password)) {
    qx_redirect('login.html');
}

// A fresh id, so that a session id planted before the login is worth nothing.
session_regenerate_id(true);
$_SESSION['qx_user'] = $user;
$_SESSION['qx_last'] = time();
$target = qx_site_page($_SESSION['qx_jump'] ?? '') ?? 'home.html';
unset($_SESSION['qx_jump']);
qx_redirect($target);
