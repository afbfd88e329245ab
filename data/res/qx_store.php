<?php
/*
 * The records the site's scripts keep between requests: the reserved area's
 * failed logins ("login.php") and the posts of the e-mail forms
 * ("formmail.php").  One mechanism for both, kept in the site's "res"
 * folder.  Requested on its own it does nothing.
 *
 * The records lie in "res/qx_data", a folder the scripts make for
 * themselves that only PHP's user may enter (mode 0700, owned by it): not in
 * the system's temporary folder, which every user of the server shares.
 * Each record is a PHP file that ends at once when it is requested, so no
 * server shows what it holds (visitors' addresses), whatever it serves; the
 * folder also carries a ".htaccess" that denies it to Apache.
 *
 * A record is read and changed under a lock of its own and then replaced
 * whole, so parallel requests count one after the other and a request that
 * stops half-way leaves the last complete record.  When the record cannot be
 * locked, read or written, the caller is told so and refuses what the record
 * guards: a limit that cannot count does not let everything through.
 */

const QX_STORE_GUARD = "<?php exit; ?>\n";

// The records' folder, made when missing; null when it cannot be made, is a
// link, or others than PHP's user may enter it.
function qx_store_folder(): ?string
{
    $folder = __DIR__ . '/qx_data';
    if (is_link($folder)) {
        return null;
    }
    if (!is_dir($folder)) {
        $mask = umask(077);
        $made = @mkdir($folder, 0700);
        umask($mask);
        if (!$made && !is_dir($folder)) {
            return null;
        }
    }
    clearstatcache(true, $folder);
    if (function_exists('posix_geteuid') && @fileowner($folder) !== posix_geteuid()) {
        return null;
    }
    $mode = @fileperms($folder);
    if ($mode === false || (($mode & 0077) !== 0 && !@chmod($folder, 0700))) {
        return null;
    }
    $deny = $folder . '/.htaccess';
    if (!is_file($deny)) {
        $mask = umask(077);
        @file_put_contents($deny, "Require all denied\r\n");
        umask($mask);
    }
    return $folder;
}

// Runs $change over the record called $name (an array; empty the first
// time) under the record's lock and keeps the record $change gives back as
// its first result.  Gives [true, $change's second result], or [false, null]
// when the record could not be locked, read or written.
function qx_with_record(string $name, callable $change): array
{
    $folder = qx_store_folder();
    if ($folder === null || preg_match('/^[a-z_]+$/D', $name) !== 1) {
        return [false, null];
    }
    $mask = umask(077);
    $lock = @fopen($folder . '/' . $name . '.lock', 'c');
    umask($mask);
    if ($lock === false) {
        return [false, null];
    }
    if (!flock($lock, LOCK_EX)) {
        fclose($lock);
        return [false, null];
    }
    $result = [false, null];
    $file = $folder . '/' . $name . '.php';
    $text = file_exists($file) ? @file_get_contents($file) : QX_STORE_GUARD . '[]';
    $record = null;
    if (is_string($text) && strncmp($text, QX_STORE_GUARD, strlen(QX_STORE_GUARD)) === 0) {
        $record = json_decode(substr($text, strlen(QX_STORE_GUARD)), true);
    }
    if (is_array($record)) {
        [$record, $value] = $change($record);
        $new = QX_STORE_GUARD . json_encode($record);
        // Beside the record, so that it takes the record's place in one step.
        $temporary = $folder . '/' . $name . '.' . bin2hex(random_bytes(6)) . '.php';
        $mask = umask(077);
        $written = @file_put_contents($temporary, $new);
        umask($mask);
        if ($written === strlen($new) && @rename($temporary, $file)) {
            $result = [true, $value];
        } else {
            @unlink($temporary);
        }
    }
    flock($lock, LOCK_UN);
    fclose($lock);
    return $result;
}
