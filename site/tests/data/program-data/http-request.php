<?php
// A small HTTP client for the reserved-area tests: one request, no redirects
// followed, cookies kept in a jar file between calls as a browser keeps them
// (by name and path, sent to the addresses under their path).
//   php http-request.php <url> <cookie jar> [<urlencoded POST body>]
// Prints "STATUS <code>", "LOCATION <header or empty>", "COOKIE <the Cookie
// header the jar sends to this address after the answer, or empty>", "TYPE
// <Content-Type header or empty>" and then the body.
// The jar holds a line "<name>\t<value>\t<path>" for each cookie.

[$self, $url, $jar] = $argv;
$body = $argv[3] ?? null;

function read_jar(string $jar): array
{
    $cookies = [];
    foreach (is_file($jar) ? file($jar, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) : [] as $line) {
        $fields = explode("\t", $line);
        if (count($fields) === 3) {
            $cookies[] = ['name' => $fields[0], 'value' => $fields[1], 'path' => $fields[2]];
        }
    }
    return $cookies;
}

// Whether a cookie of path goes with a request for requestPath.
function path_matches(string $path, string $requestPath): bool
{
    if ($requestPath === $path) {
        return true;
    }
    return strncmp($requestPath, $path, strlen($path)) === 0
        && (substr($path, -1) === '/' || substr($requestPath, strlen($path), 1) === '/');
}

function cookie_header(array $cookies, string $requestPath): string
{
    $sent = [];
    foreach ($cookies as $cookie) {
        if (path_matches($cookie['path'], $requestPath)) {
            $sent[] = $cookie['name'] . '=' . $cookie['value'];
        }
    }
    return implode('; ', $sent);
}

// The jar after a Set-Cookie header of an answer to requestPath.
function take_cookie(array $cookies, string $header, string $requestPath): array
{
    $parts = array_map('trim', explode(';', $header));
    [$name, $value] = array_pad(explode('=', array_shift($parts), 2), 2, '');
    // Without a Path, the folder of the address.
    $path = substr($requestPath, 0, max(1, (int)strrpos($requestPath, '/')));
    $gone = false;
    foreach ($parts as $attribute) {
        [$key, $setting] = array_pad(explode('=', $attribute, 2), 2, '');
        $key = strtolower($key);
        if ($key === 'path' && substr($setting, 0, 1) === '/') {
            $path = $setting;
        } elseif ($key === 'max-age' && (int)$setting <= 0) {
            $gone = true;
        } elseif ($key === 'expires' && strtotime($setting) !== false && strtotime($setting) < time()) {
            $gone = true;
        }
    }
    $cookies = array_values(array_filter($cookies, function ($cookie) use ($name, $path) {
        return $cookie['name'] !== $name || $cookie['path'] !== $path;
    }));
    if (!$gone) {
        $cookies[] = ['name' => $name, 'value' => $value, 'path' => $path];
    }
    return $cookies;
}

$requestPath = (string)parse_url($url, PHP_URL_PATH);
$cookies = read_jar($jar);
$headers = [];
$sent = cookie_header($cookies, $requestPath);
if ($sent !== '') {
    $headers[] = 'Cookie: ' . $sent;
}
if ($body !== null) {
    $headers[] = 'Content-Type: application/x-www-form-urlencoded';
}
$context = stream_context_create(['http' => [
    'method' => $body === null ? 'GET' : 'POST',
    'header' => implode("\r\n", $headers),
    'content' => $body ?? '',
    'follow_location' => 0,
    'ignore_errors' => true,
    'timeout' => 10,
]]);
$text = @file_get_contents($url, false, $context);
$status = 0;
$location = '';
$type = '';
foreach ($http_response_header ?? [] as $line) {
    if (preg_match('#^HTTP/\S+ (\d+)#', $line, $m)) {
        $status = (int)$m[1];
    } elseif (preg_match('#^Content-Type:\s*(.*)$#i', $line, $m)) {
        $type = trim($m[1]);
    } elseif (preg_match('#^Location:\s*(.*)$#i', $line, $m)) {
        $location = trim($m[1]);
    } elseif (preg_match('#^Set-Cookie:\s*(.*)$#i', $line, $m)) {
        $cookies = take_cookie($cookies, trim($m[1]), $requestPath);
    }
}
$lines = '';
foreach ($cookies as $cookie) {
    $lines .= $cookie['name'] . "\t" . $cookie['value'] . "\t" . $cookie['path'] . "\n";
}
file_put_contents($jar, $lines);
$cookie = cookie_header($cookies, $requestPath);
echo "STATUS $status\nLOCATION $location\nCOOKIE $cookie\nTYPE $type\n", $text === false ? '' : $text;
