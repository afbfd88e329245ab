<?php
// A router for PHP's built-in server that serves a built site the way
// ordinary hosting does: static pages, style sheets and scripts go out
// labelled UTF-8 (as under Apache's "AddDefaultCharset UTF-8"), unless the
// site's ".htaccess" gives their extension a character set with
// "AddCharset", which Apache honours.  PHP scripts run as ever, with PHP's
// own default settings.

$root = realpath($_SERVER['DOCUMENT_ROOT']);
$path = rawurldecode((string)parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH));
$file = realpath($root . $path);
if ($file === false || !is_file($file) || strpos($file, $root . '/') !== 0) {
    return false;
}
$types = ['html' => 'text/html', 'css' => 'text/css', 'js' => 'application/javascript'];
$extension = strtolower(pathinfo($file, PATHINFO_EXTENSION));
if (!isset($types[$extension])) {
    return false;
}

$charset = 'UTF-8';
$settings = @file_get_contents($root . '/.htaccess');
if (is_string($settings)
    && preg_match_all('/^\s*AddCharset\s+(\S+)\s+(.+?)\s*$/mi', $settings, $lines, PREG_SET_ORDER)) {
    foreach ($lines as [, $declared, $extensions]) {
        if (in_array('.' . $extension, preg_split('/\s+/', strtolower($extensions)), true)) {
            $charset = $declared;
        }
    }
}
header('Content-Type: ' . $types[$extension] . '; charset=' . $charset);
readfile($file);
