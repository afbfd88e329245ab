<?php
/*
 * What the site's scripts share, kept in the site's "res" folder: the
 * records they keep between requests (the reserved area's failed logins in
 * "login.php", the posts of the e-mail forms in "formmail.php"), and the
 * reading of text a browser posted in UTF-8 where the site is written in
 * Windows-1252.  Requested on its own it does nothing.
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

// ------------------------------------------------------------ character sets

// The code point of one character in UTF-8.
function qx_code_point(string $character): int
{
    $bytes = array_values(unpack('C*', $character));
    switch (count($bytes)) {
        case 1:
            return $bytes[0];
        case 2:
            return (($bytes[0] & 0x1F) << 6) | ($bytes[1] & 0x3F);
        case 3:
            return (($bytes[0] & 0x0F) << 12) | (($bytes[1] & 0x3F) << 6) | ($bytes[2] & 0x3F);
        default:
            return (($bytes[0] & 0x07) << 18) | (($bytes[1] & 0x3F) << 12) | (($bytes[2] & 0x3F) << 6)
                | ($bytes[3] & 0x3F);
    }
}

// Text posted as UTF-8, in the Windows-1252 bytes the site is written in;
// null when it is no valid UTF-8.  A character Windows-1252 lacks gives null
// too or, with $referenceOthers, its numeric character reference ("&#8594;"),
// as a browser posting a form in Windows-1252 writes it.
function qx_utf8_to_windows1252(string $text, bool $referenceOthers = false): ?string
{
    if (preg_match('//u', $text) !== 1) {
        return null;
    }
    static $beyondLatin1 = [
        0x20AC => 0x80, 0x201A => 0x82, 0x0192 => 0x83, 0x201E => 0x84, 0x2026 => 0x85, 0x2020 => 0x86,
        0x2021 => 0x87, 0x02C6 => 0x88, 0x2030 => 0x89, 0x0160 => 0x8A, 0x2039 => 0x8B, 0x0152 => 0x8C,
        0x017D => 0x8E, 0x2018 => 0x91, 0x2019 => 0x92, 0x201C => 0x93, 0x201D => 0x94, 0x2022 => 0x95,
        0x2013 => 0x96, 0x2014 => 0x97, 0x02DC => 0x98, 0x2122 => 0x99, 0x0161 => 0x9A, 0x203A => 0x9B,
        0x0153 => 0x9C, 0x017E => 0x9E, 0x0178 => 0x9F,
        // The five bytes the code page leaves free stand for themselves.
        0x81 => 0x81, 0x8D => 0x8D, 0x8F => 0x8F, 0x90 => 0x90, 0x9D => 0x9D,
    ];
    $converted = '';
    foreach (preg_split('//u', $text, -1, PREG_SPLIT_NO_EMPTY) as $character) {
        $code = qx_code_point($character);
        if ($code < 0x80 || ($code >= 0xA0 && $code <= 0xFF)) {
            $converted .= chr($code);
        } elseif (isset($beyondLatin1[$code])) {
            $converted .= chr($beyondLatin1[$code]);
        } elseif ($referenceOthers) {
            $converted .= '&#' . $code . ';';
        } else {
            return null;
        }
    }
    return $converted;
}
