// The browser's side of the page's web requests (HttpTransferFetch.cpp): one fetch per transfer,
// its body read as a stream so that the size cap and the progress apply as it arrives.
mergeInto(LibraryManager.library, {
  $roadbrawlFetches: {},

  roadbrawl_fetch_start__deps: ['$roadbrawlFetches', 'malloc', 'free'],
  roadbrawl_fetch_start: function (id, method, url, headers, body, bodyLength, timeoutMs) {
    var controller = new AbortController();
    var state = { controller: controller, timedOut: false, ended: false };
    roadbrawlFetches[id] = state;
    var init = {
      method: UTF8ToString(method),
      headers: JSON.parse(UTF8ToString(headers)),
      signal: controller.signal,
      credentials: 'omit',
      redirect: 'follow',
      cache: 'no-store'
    };
    // Copied now: the caller's buffer is not kept.
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    if (timeoutMs > 0) {
      state.timer = setTimeout(function () {
        state.timedOut = true;
        controller.abort();
      }, timeoutMs);
    }
    function withText(text, use) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      try {
        return use(ptr);
      } finally {
        _free(ptr);
      }
    }
    function end(error) {
      if (state.ended) return;
      state.ended = true;
      if (state.timer) clearTimeout(state.timer);
      delete roadbrawlFetches[id];
      withText(error, function (ptr) { _roadbrawl_fetch_end(id, ptr, state.timedOut ? 1 : 0); });
    }
    // The game's side refused the answer (the size cap, the header block, the file) and knows why;
    // the rest of it is not fetched.
    function refuse() {
      end('');
      controller.abort();
    }
    fetch(UTF8ToString(url), init).then(function (response) {
      var block = 'HTTP/1.1 ' + response.status + ' ' + response.statusText + '\r\n';
      response.headers.forEach(function (value, name) { block += name + ': ' + value + '\r\n'; });
      block += '\r\n';
      if (!withText(block, function (ptr) { return _roadbrawl_fetch_head(id, ptr); })) return refuse();
      if (!response.body) return end('');
      var reader = response.body.getReader();
      function pump() {
        return reader.read().then(function (step) {
          if (state.ended) return;
          if (step.done) return end('');
          var chunk = step.value;
          var ptr = _malloc(chunk.length);
          HEAPU8.set(chunk, ptr);
          var more = _roadbrawl_fetch_body(id, ptr, chunk.length);
          _free(ptr);
          if (!more) return refuse();
          return pump();
        });
      }
      return pump();
    }).catch(function (error) {
      end(state.timedOut ? 'timed out' : String((error && error.message) || error));
    });
  },

  roadbrawl_fetch_abort__deps: ['$roadbrawlFetches'],
  roadbrawl_fetch_abort: function (id) {
    var state = roadbrawlFetches[id];
    if (state) state.controller.abort();
  }
});
