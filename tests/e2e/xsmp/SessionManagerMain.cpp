// A desktop session manager for the end-to-end tests: it speaks XSMP to the
// programs that connect to it, reads commands on standard input, one a line,
// and reports what its clients do on standard output, one event a line.
//
//   first line out:  SESSION_MANAGER=<network ids>  (for the client's environment)
//   commands in:     shutdown-any   asks every client to save itself for a
//                                   log-out, allowing questions
//                    shutdown-none  the same, allowing none
//                    cancel         the log-out is cancelled
//                    die            every client is to end
//   events out:      registered, interact-request, interact-done cancel=0|1,
//                    save-yourself-done success=0|1, closed
//
// An interaction request is granted at once. The clients are trusted by host
// (no authentication file is needed).

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Connections that have registered, in the order they did so. OnRegisterClient adds to it,
// OnCloseConnection removes from it, and RunCommand sends to what it holds, so a client that has
// connected but not yet registered gets no command.
std::vector<SmsConn> g_clients;

void Say(const std::string& strEvent)
{
    std::printf("%s\n", strEvent.c_str());
    // Standard output is block-buffered when it is a pipe, so without the flush a test waiting for
    // an event would not see it.
    std::fflush(stdout);
}

Status OnRegisterClient(SmsConn conn, SmPointer, char* pszPreviousId)
{
    // A client new to the session passes null and gets a fresh ID. A client that brings an ID from
    // an earlier session is given that same ID back.
    char* pszId = pszPreviousId != nullptr ? pszPreviousId : SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, pszId);
    // Only the generated ID is freed here, and only after the reply has used it.
    if (pszId != pszPreviousId)
        std::free(pszId);
    g_clients.push_back(conn);
    Say("registered");
    return status;
}

void OnInteractRequest(SmsConn conn, SmPointer, int)
{
    Say("interact-request");
    SmsInteract(conn);
}

// A client's wish to cancel the log-out is only reported. The other clients hear of it when the
// test sends the cancel command.
void OnInteractDone(SmsConn, SmPointer, Bool bCancel)
{
    Say(std::string("interact-done cancel=") + (bCancel ? "1" : "0"));
}

// A save that a client asks for is ignored; saves start from RunCommand alone.
void OnSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void OnPhase2Request(SmsConn conn, SmPointer)
{
    // Granted at once, without waiting for the other clients to finish their first phase.
    SmsSaveYourselfPhase2(conn);
}

void OnSaveYourselfDone(SmsConn conn, SmPointer, Bool bSuccess)
{
    // Each client is released as soon as its own save ends, whether it succeeded or not. Ending it
    // or cancelling the log-out is left to a later command.
    SmsSaveComplete(conn);
    Say(std::string("save-yourself-done success=") + (bSuccess ? "1" : "0"));
}

void OnCloseConnection(SmsConn conn, SmPointer, int nReasons, char** reasons)
{
    SmFreeReasons(nReasons, reasons);
    g_clients.erase(std::remove(g_clients.begin(), g_clients.end(), conn), g_clients.end());
    // The ICE connection has to be fetched before SmsCleanUp, which frees the session connection
    // that leads to it.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    // With negotiation off, IceCloseConnection does not first ask the other side whether it agrees
    // to close.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    Say("closed");
}

// The library hands over ownership of the properties and of the array that holds them. Nothing is
// stored, which is why OnGetProperties can answer with an empty list.
void OnSetProperties(SmsConn, SmPointer, int nProps, SmProp** props)
{
    for (int i = 0; i < nProps; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void OnDeleteProperties(SmsConn, SmPointer, int nNames, char** names)
{
    for (int i = 0; i < nNames; ++i)
        std::free(names[i]);
    std::free(names);
}

void OnGetProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

// Called when a client opens the session protocol, before it registers; the non-zero result
// accepts it. Each bit in the mask has its callback set below, so a new callback needs both.
Status OnNewClient(SmsConn, SmPointer, unsigned long* pMask, SmsCallbacks* pCallbacks, char**)
{
    *pMask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
             SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
             SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
             SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    // This also nulls the manager_data fields, so the SmPointer that the handlers receive carries
    // nothing.
    std::memset(pCallbacks, 0, sizeof *pCallbacks);
    pCallbacks->register_client.callback = OnRegisterClient;
    pCallbacks->interact_request.callback = OnInteractRequest;
    pCallbacks->interact_done.callback = OnInteractDone;
    pCallbacks->save_yourself_request.callback = OnSaveYourselfRequest;
    pCallbacks->save_yourself_phase2_request.callback = OnPhase2Request;
    pCallbacks->save_yourself_done.callback = OnSaveYourselfDone;
    pCallbacks->close_connection.callback = OnCloseConnection;
    pCallbacks->set_properties.callback = OnSetProperties;
    pCallbacks->delete_properties.callback = OnDeleteProperties;
    pCallbacks->get_properties.callback = OnGetProperties;
    return 1;
}

// Used twice: SmsInitialize takes it for the session protocol, and main sets it on each listening
// object for the ICE connection itself.
Bool TrustEveryHost(char*)
{
    return True;
}

// Sends one command to each registered client. The text must match exactly; an unknown or empty
// line does nothing.
void RunCommand(const std::string& strCommand)
{
    // The loop runs over a copy, so a change to g_clients while sending cannot invalidate it.
    for (SmsConn conn : std::vector<SmsConn>(g_clients))
    {
        if (strCommand == "shutdown-any")
            SmsSaveYourself(conn, SmSaveBoth, True, SmInteractStyleAny, False);
        else if (strCommand == "shutdown-none")
            SmsSaveYourself(conn, SmSaveBoth, True, SmInteractStyleNone, False);
        else if (strCommand == "cancel")
            SmsShutdownCancelled(conn);
        else if (strCommand == "die")
            SmsDie(conn);
    }
}
} // namespace

int main()
{
    char szError[256] = {};
    if (!SmsInitialize("dolmi-test", "1.0", OnNewClient, nullptr, TrustEveryHost, sizeof szError,
                       szError))
    {
        std::fprintf(stderr, "SmsInitialize: %s\n", szError);
        return 1;
    }
    int nListen = 0;
    IceListenObj* listenObjs = nullptr;
    if (!IceListenForConnections(&nListen, &listenObjs, sizeof szError, szError))
    {
        std::fprintf(stderr, "IceListenForConnections: %s\n", szError);
        return 1;
    }
    for (int i = 0; i < nListen; ++i)
        IceSetHostBasedAuthProc(listenObjs[i], TrustEveryHost);
    // The list can be composed only once the listening sockets exist. A client started on seeing
    // this line can connect straight away, since the system queues it until the loop accepts.
    char* pszIds = IceComposeNetworkIdList(nListen, listenObjs);
    Say(std::string("SESSION_MANAGER=") + pszIds);
    std::free(pszIds);

    std::vector<IceConn> connections;
    std::string strInput;
    for (;;)
    {
        // Rebuilt on each turn because the connections change. Entry 0 is standard input, then
        // come the listeners, then the connections: with two listeners, connections[0] is at index
        // 3.
        std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < nListen; ++i)
            fds.push_back({IceGetListenConnectionNumber(listenObjs[i]), POLLIN, 0});
        for (IceConn ice : connections)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents != 0)
        {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                return 0; // the test is over
            strInput.append(buffer, static_cast<std::size_t>(n));
            // A read may end in mid-line or hold several lines. After "can" nothing runs; when
            // "cel\ndie\n" follows, cancel and then die run and the buffer is empty again.
            for (std::size_t nEnd; (nEnd = strInput.find('\n')) != std::string::npos;)
            {
                RunCommand(strInput.substr(0, nEnd));
                strInput.erase(0, nEnd + 1);
            }
        }
        for (int i = 0; i < nListen; ++i)
        {
            if (fds[static_cast<std::size_t>(1 + i)].revents == 0)
                continue;
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(listenObjs[i], &status);
            if (ice == nullptr)
                continue;
            // An accepted connection is still pending until its set-up messages have been
            // exchanged. The loop waits here for them, so no command or other client is served
            // meanwhile.
            while (IceConnectionStatus(ice) == IceConnectPending)
            {
                if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            }
            if (IceConnectionStatus(ice) == IceConnectAccepted)
                connections.push_back(ice);
            else
                IceCloseConnection(ice);
        }
        for (std::size_t i = 0; i < connections.size(); ++i)
        {
            if (fds[1 + static_cast<std::size_t>(nListen) + i].revents == 0)
                continue;
            IceConn ice = connections[i];
            if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesSuccess)
            {
                // Erasing here would shift the later connections onto other entries of fds, so the
                // slot is only nulled and is removed after the loop.
                connections[i] = nullptr; // closed, by the client or by OnCloseConnection
                if (IceConnectionStatus(ice) != IceConnectIOError)
                    continue;
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
            }
        }
        connections.erase(std::remove(connections.begin(), connections.end(), nullptr),
                          connections.end());
    }
}
