// roadbrawl-webview: the game's embedded web view on the desktop, a WebKitGTK window in a process
// of its own. The game writes commands to its standard input and reads events from its standard
// output, one JSON object per line (the protocol is described in platform/net/WebViewProcess.h).
// It quits when its input closes. Only http and https pages are shown; HTTPS certificates are
// always verified (a page with a bad certificate fails to load).
//
// Usage: roadbrawl-webview [--user-agent UA] [--transparent]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// State shared by the input handler and the commands it runs. `input` holds bytes received but not
// yet ended by a newline, so it must outlive a single read.
struct Helper {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string input;
};

// The compact dump escapes newlines inside strings, which keeps each event on one line. Invalid
// UTF-8 is replaced instead of making dump throw, since page text and addresses end up here. The
// flush is needed because stdout to a pipe is block-buffered and the reader would otherwise wait
// for events.
void Emit(const nlohmann::json& event) {
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

bool IsWebAddress(const std::string& url) {
  return g_ascii_strncasecmp(url.c_str(), "http://", 7) == 0 ||
         g_ascii_strncasecmp(url.c_str(), "https://", 8) == 0;
}

// The address is null before anything has been loaded, and a std::string must not be built from
// null.
std::string CurrentUri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

// Comparing with FALSE makes real booleans; a gboolean is an int and would be written as 1 or 0.
void EmitHistory(WebKitWebView* view) {
  Emit({{"event", "history"},
        {"back", webkit_web_view_can_go_back(view) != FALSE},
        {"forward", webkit_web_view_can_go_forward(view) != FALSE}});
}

// History goes out after "loaded", so the back and forward state matches the page just finished.
// WebKit also reports FINISHED after a failed load, so a "loaded" event can follow an "error".
void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent loadEvent, gpointer) {
  if (loadEvent == WEBKIT_LOAD_STARTED) Emit({{"event", "started"}, {"url", CurrentUri(view)}});
  if (loadEvent == WEBKIT_LOAD_FINISHED) {
    Emit({{"event", "loaded"}, {"url", CurrentUri(view)}});
    EmitHistory(view);
  }
}

// FALSE lets WebKit go on to its own error handling; this handler only reports.
gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer) {
  Emit({{"event", "error"},
        {"message", std::string(error ? error->message : "load failed") + ": " + (uri ? uri : "")}});
  return FALSE;
}

// WebKit gives a fraction from 0 to 1 and the event carries percent: 0.25 is sent as 25.
void OnProgress(WebKitWebView* view, GParamSpec*, gpointer) {
  Emit({{"event", "progress"}, {"value", webkit_web_view_get_estimated_load_progress(view) * 100.0}});
}

// Returning FALSE leaves the decision to WebKit's default handling, TRUE means it was settled
// here. Responses are only watched, while navigations and new windows can be refused.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    const guint status = webkit_uri_response_get_status_code(answer);
    // Only the main document counts: a missing image with status 404 raises no error event, but a
    // page answering 404 does.
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) && status >= 400) {
      const char* uri = webkit_uri_response_get_uri(answer);
      Emit({{"event", "error"}, {"message", "HTTP " + std::to_string(status) + ": " + (uri ? uri : "")}});
    }
    return FALSE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION ||
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(
        webkit_navigation_policy_decision_get_navigation_action(navigation));
    const char* uri = webkit_uri_request_get_uri(request);
    // Links such as mailto: are dropped without an event. about:blank passes although it is no web
    // address.
    if (!uri || (!IsWebAddress(uri) && std::strcmp(uri, "about:blank") != 0)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// window.webkit.messageHandlers.roadbrawl.postMessage(text) in a page reaches the game.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // The value is converted as JavaScript would do it, so a posted number arrives as its text. The
  // returned string belongs to this function and is released with g_free.
  char* text = jsc_value_to_string(value);
  Emit({{"event", "call"}, {"message", text ? text : ""}});
  g_free(text);
}

// Carries out one command, which must be a JSON object because the lookups use find by key. A
// missing or wrongly typed field reads as "" or -1, and an unknown command does nothing.
void Run(Helper& helper, const nlohmann::json& command) {
  auto text = [&](const char* key) {
    auto it = command.find(key);
    return it != command.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto number = [&](const char* key) {
    auto it = command.find(key);
    return it != command.end() && it->is_number_integer() ? it->get<int>() : -1;
  };
  const std::string cmd = text("cmd");
  if (cmd == "load") {
    const std::string url = text("url");
    if (IsWebAddress(url)) {
      webkit_web_view_load_uri(helper.view, url.c_str());
    } else {
      Emit({{"event", "error"}, {"message", "only http and https pages are shown"}});
    }
  } else if (cmd == "back") {
    if (webkit_web_view_can_go_back(helper.view)) webkit_web_view_go_back(helper.view);
  } else if (cmd == "forward") {
    if (webkit_web_view_can_go_forward(helper.view)) webkit_web_view_go_forward(helper.view);
  } else if (cmd == "geometry") {
    const int x = number("x"), y = number("y"), w = number("width"), h = number("height");
    // A missing width or height reads as -1, so an incomplete size leaves the window where it is.
    if (w > 0 && h > 0) {
      gtk_window_move(GTK_WINDOW(helper.window), x, y);
      gtk_window_resize(GTK_WINDOW(helper.window), w, h);
    }
  } else if (cmd == "visible") {
    auto it = command.find("on");
    // Only a literal true shows the window; a missing or non-boolean "on" hides it.
    if (it != command.end() && it->is_boolean() && it->get<bool>()) {
      // show_all also shows the web view inside, which is never shown separately.
      gtk_widget_show_all(helper.window);
    } else {
      gtk_widget_hide(helper.window);
    }
  }
}

// Runs on the GTK main loop whenever stdin has data or closes. Reads need not match lines: half a
// command waits in helper.input for the rest, and several commands in one read run in order.
// Returning TRUE keeps the watch installed, FALSE removes it.
gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer data) {
  Helper& helper = *static_cast<Helper*>(data);
  char buffer[4096];
  gsize read = 0;
  GIOStatus status = G_IO_STATUS_NORMAL;
  if (condition & G_IO_IN) status = g_io_channel_read_chars(channel, buffer, sizeof buffer, &read, nullptr);
  helper.input.append(buffer, read);
  for (auto end = helper.input.find('\n'); end != std::string::npos; end = helper.input.find('\n')) {
    // With exceptions turned off, bad JSON gives a discarded value, which is_object rejects, so a
    // broken line is skipped.
    const nlohmann::json command = nlohmann::json::parse(helper.input.substr(0, end), nullptr, false);
    helper.input.erase(0, end + 1);
    if (command.is_object()) Run(helper, command);
  }
  // What remains here has no newline yet; past 1 MiB (1048576 bytes) it is dropped so the buffer
  // cannot grow without end.
  if (helper.input.size() > (1u << 20)) helper.input.clear();
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR || (condition & (G_IO_HUP | G_IO_ERR))) {
    // A hang-up can arrive while the pipe still holds data. Quitting only when nothing was read
    // lets later calls drain the remaining commands first.
    if (read == 0) {
      gtk_main_quit();
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::string userAgent;
  bool transparent = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--user-agent") == 0 && i + 1 < argc) {
      userAgent = argv[++i];
    } else if (std::strcmp(argv[i], "--transparent") == 0) {
      transparent = true;
    }
  }
  // The game places the window at absolute screen positions, which only X11 allows (XWayland on a
  // Wayland desktop, where the game's own window is an X11 one too).
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "roadbrawl-webview: no X11 display\n");
    return 1;
  }
  // Lives on main's stack and is handed to the input watch by pointer; that holds because gtk_main
  // returns before it goes away.
  Helper helper;
  helper.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(helper.window), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(helper.window), TRUE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(helper.window), TRUE);
  gtk_window_set_type_hint(GTK_WINDOW(helper.window), GDK_WINDOW_TYPE_HINT_UTILITY);
  gtk_window_set_default_size(GTK_WINDOW(helper.window), 540, 960);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Connected before the handler is registered, so no message can arrive without a receiver.
  g_signal_connect(content, "script-message-received::roadbrawl", G_CALLBACK(OnScriptMessage), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "roadbrawl");
  helper.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  webkit_website_data_manager_set_tls_errors_policy(webkit_web_view_get_website_data_manager(helper.view),
                                                    WEBKIT_TLS_ERRORS_POLICY_FAIL);
  if (!userAgent.empty())
    webkit_settings_set_user_agent(webkit_web_view_get_settings(helper.view), userAgent.c_str());
  // Transparency needs all three parts: a visual with alpha, a window GTK does not paint a
  // background on, and a clear page background. The visual has to be set before the window is
  // realized, and is left alone if the screen has none with alpha.
  if (transparent) {
    GdkScreen* screen = gtk_widget_get_screen(helper.window);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(helper.window, visual);
    gtk_widget_set_app_paintable(helper.window, TRUE);
    const GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(helper.view, &clear);
  }
  g_signal_connect(helper.view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  g_signal_connect(helper.view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
  g_signal_connect(helper.view, "notify::estimated-load-progress", G_CALLBACK(OnProgress), nullptr);
  g_signal_connect(helper.view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  gtk_container_add(GTK_CONTAINER(helper.window), GTK_WIDGET(helper.view));
  // Closing only hides the window. The default would destroy it and leave the pointers in helper
  // dangling for later commands.
  g_signal_connect(helper.window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);

  GIOChannel* input = g_io_channel_unix_new(0);
  // A null encoding passes raw bytes instead of validating UTF-8, and GLib allows buffering to be
  // turned off only after it is set. Unbuffered, no data can sit inside the channel where the poll
  // would not see it.
  g_io_channel_set_encoding(input, nullptr, nullptr);
  g_io_channel_set_buffered(input, FALSE);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &helper);
  gtk_main();
  return 0;
}
