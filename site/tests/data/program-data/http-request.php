<?php
// A small HTTP client for the reserved-area tests: one request, no redirects
// followed, cookies kept in a file between calls.
//   php http-request.php <url> <cookie file> [<urlencoded POST body>]
// Prints "STATUS <code>", "LOCATION <header or empty>", "COOKIE <value or
// empty>", "TYPE <Content-Type header or empty>" and then the body.

[$self, $url, $jar] = $argv;
$body = $argv[3] ?? null;
$cookie = is_file($jar) ? trim((string)file_get_contents($jar)) : '';

$headers = [];
if ($cookie !== '') {
    $headers[] = 'Cookie: ' . $cookie;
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
    } elseif (preg_match('#^Set-Cookie:\s*([^;]*)#i', $line, $m)) {
        $cookie = trim($m[1]);
        file_put_contents($jar, $cookie);
    }
}
echo "STATUS $status\nLOCATION $location\nCOOKIE $cookie\nTYPE $type\n", $text === false ? '' : $text;
