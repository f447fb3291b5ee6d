// A screen reader's view of ruledchart.exe through Microsoft Active Accessibility, from another
// process, for tests/win32/test_accessibility_windows.py: the accessible objects of the program's
// windows (AccessibleObjectFromWindow) and the events it raises (an out-of-context SetWinEventHook,
// each event's object found with AccessibleObjectFromEvent).
//
// Commands, one a line on standard input; each answer ends with a line "end":
//   tree    the tree of the window titled "Form1": each window's client object, then its simple children
//   events  the events heard since the last "events", once every event already sent has arrived
//   quit
// Lines are tab-separated UTF-8. A tree line: depth, window class (empty for a simple child), role,
// name, value, description, states ("focused", "selected", "invisible", comma-separated). An event
// line: event, window class, child id, role, name, value.

// The interfaces' GUIDs are defined here, not only declared: without them every query fails.
#include <initguid.h>

#include <windows.h>

#include <oleacc.h>

#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    if (length < 0 && !result.empty())
        result.pop_back();  // the terminating zero
    return result;
}

std::string Take(BSTR text) {
    std::string result = text != nullptr ? Utf8(text, static_cast<int>(SysStringLen(text))) : std::string();
    SysFreeString(text);
    return result;
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string RoleName(long role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT:
            return "client";
        case ROLE_SYSTEM_WINDOW:
            return "window";
        case ROLE_SYSTEM_PANE:
            return "pane";
        case ROLE_SYSTEM_PAGETABLIST:
            return "page tab list";
        case ROLE_SYSTEM_PAGETAB:
            return "page tab";
        case ROLE_SYSTEM_PROPERTYPAGE:
            return "property page";
        case ROLE_SYSTEM_TABLE:
            return "table";
        case ROLE_SYSTEM_CHART:
            return "chart";
        case ROLE_SYSTEM_SCROLLBAR:
            return "scroll bar";
        default:
            return "role " + std::to_string(role);
    }
}

// Role, name and value of an object or one of its simple children; "?" where the object does not say.
struct Described {
    std::string role = "?", name, value, description, states;
};

Described Describe(IAccessible* object, const VARIANT& child) {
    Described d;
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4)
        d.role = RoleName(role.lVal);
    BSTR text = nullptr;
    if (object->get_accName(child, &text) == S_OK)
        d.name = Take(text);
    text = nullptr;
    if (object->get_accValue(child, &text) == S_OK)
        d.value = Take(text);
    text = nullptr;
    if (object->get_accDescription(child, &text) == S_OK)
        d.description = Take(text);
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(object->get_accState(child, &state)) && state.vt == VT_I4) {
        const std::pair<long, const char*> flags[] = {{STATE_SYSTEM_FOCUSED, "focused"},
                                                      {STATE_SYSTEM_SELECTED, "selected"},
                                                      {STATE_SYSTEM_INVISIBLE, "invisible"}};
        for (const auto& [flag, name] : flags)
            if ((state.lVal & flag) != 0)
                d.states.append(d.states.empty() ? "" : ",").append(name);
    }
    return d;
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return Utf8(name);
}

void PrintTree(HWND window, int depth) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))) {
        std::cout << depth << '\t' << ClassOf(window) << "\t?\t(no accessible object)\t\t\t\n";
        return;
    }
    const Described self = Describe(object, Child(CHILDID_SELF));
    std::cout << depth << '\t' << ClassOf(window) << '\t' << self.role << '\t' << self.name << '\t'
              << self.value << '\t' << self.description << '\t' << self.states << '\n';
    // The simple children (parts without a window); the children that are windows come below.
    long count = 0;
    object->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        IDispatch* dispatch = nullptr;
        const HRESULT result = object->get_accChild(Child(id), &dispatch);
        if (dispatch != nullptr) {
            dispatch->Release();
            continue;
        }
        if (result != S_FALSE)
            continue;
        const Described part = Describe(object, Child(id));
        std::cout << depth + 1 << "\t\t" << part.role << '\t' << part.name << '\t' << part.value << '\t'
                  << part.description << '\t' << part.states << '\n';
    }
    object->Release();
    // Child windows in z-order, which is the order they were made in.
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        PrintTree(c, depth + 1);
}

std::vector<std::string> heard;

const char* EventName(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_FOCUS:
            return "focus";
        case EVENT_OBJECT_NAMECHANGE:
            return "name";
        case EVENT_OBJECT_DESCRIPTIONCHANGE:
            return "description";
        case EVENT_OBJECT_VALUECHANGE:
            return "value";
        default:
            return nullptr;
    }
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
    const char* name = EventName(event);
    if (name == nullptr || objectId != OBJID_CLIENT || window == nullptr)
        return;
    // The event's place is taken now: finding its object calls the program, and events that come in
    // meanwhile are heard inside that call.
    const std::size_t at = heard.size();
    heard.emplace_back();
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    std::string line = std::string(name) + '\t' + ClassOf(window) + '\t' + std::to_string(childId);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(objectId), static_cast<DWORD>(childId),
                                            &object, &child))) {
        const Described d = Describe(object, child);
        line += '\t' + d.role + '\t' + d.name + '\t' + d.value;
        object->Release();
    } else {
        line += "\t?\t(no object)\t";
    }
    heard[at] = line;
}

// Standard input, read on a thread of its own so that the main thread keeps taking the events.
std::mutex commandsLock;
std::deque<std::string> commands;
HANDLE commandReady = nullptr;

void ReadCommands() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::lock_guard<std::mutex> lock(commandsLock);
        commands.push_back(line);
        SetEvent(commandReady);
    }
    std::lock_guard<std::mutex> lock(commandsLock);
    commands.push_back("quit");
    SetEvent(commandReady);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int main() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::cout << "COM did not start\n" << std::flush;
        return 1;
    }
    // Only the events listened for: the others (locations, states, selections) would each be sent here
    // for nothing.
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    const HWINEVENTHOOK hooks[] = {
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &Heard, 0, 0, flags),
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &Heard, 0, 0, flags)};
    for (HWINEVENTHOOK hook : hooks) {
        if (hook == nullptr) {
            std::cout << "no event hook\n" << std::flush;
            return 1;
        }
    }
    commandReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread reader(ReadCommands);
    reader.detach();
    std::cout << "ready\n" << std::flush;
    for (;;) {
        MsgWaitForMultipleObjects(1, &commandReady, FALSE, INFINITE, QS_ALLINPUT);
        PumpMessages();
        std::deque<std::string> batch;
        {
            std::lock_guard<std::mutex> lock(commandsLock);
            batch.swap(commands);
        }
        for (const std::string& command : batch) {
            if (command == "quit") {
                for (HWINEVENTHOOK hook : hooks)
                    UnhookWinEvent(hook);
                CoUninitialize();
                return 0;
            }
            if (command == "tree") {
                if (HWND form = FindWindowW(nullptr, L"Form1"))
                    PrintTree(form, 0);
            } else if (command == "events") {
                PumpMessages();
                for (const std::string& line : heard)
                    std::cout << line << '\n';
                heard.clear();
            } else {
                std::cout << "unknown command " << command << '\n';
            }
            std::cout << "end\n" << std::flush;
        }
    }
}
