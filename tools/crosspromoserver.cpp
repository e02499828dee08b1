// crosspromoserver: a local cross-promotion server for development and tests. It speaks the game's
// enciphered protocol over HTTPS on loopback, serves one campaign with its icon, and records every
// request and click as JSON lines. Without --cert/--key it makes a CA and a server certificate at
// start-up and writes the CA file for the client.
//
// Files in --dir: ca.pem (trust this), client.env (the client's settings, mode 0600: it holds the
// secret), requests.jsonl (one line per request), port (written last: the server is ready).
// What it answers is the mode (--mode, or POST /control {"mode": ..., "campaign_version": ...}):
//   fill, nofill, error (404, plain JSON), wrongkey (enciphered under another secret), nocontent (204),
//   servererror (500), stall (answers after --stall-seconds), badjson, nodata, bigjson (over 1 MiB),
//   badicon (the icon is not an image), bigicon (an icon over 4 MiB).
#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "game/persistence/QuillorySecurity.h"

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace {

// Both the --mode option and POST /control check against this set, so a new mode must be named
// here. A name without a branch of its own in Answer gets the normal enciphered answer.
const std::set<std::string> kModes = {"fill",    "nofill", "error",   "wrongkey", "nocontent", "servererror", "stall",
                                      "badjson", "nodata", "bigjson", "badicon",  "bigicon"};
// Set when the server shuts down and read by Stall on the request threads, hence atomic.
std::atomic<bool> g_stopping{false};

// Filled by main and then owned by the server. Once it listens, only mode and campaignVersion
// change, through /control and under the server's mutex; the other values are read without a lock.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8443;
    fs::path dir = "/tmp/catarena-crosspromo";
    // An empty cert makes Run create its own CA and server certificate. main accepts cert and key
    // only as a pair.
    std::string cert, key, ca;
    std::string apiKey, apiSecret;
    std::string mode = "fill";
    std::string campaignId = "catmaze";
    std::string campaignVersion = "1";
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.studio.catmaze";
    double stallSeconds = 8;
};

// ---------------------------------------------------------------- certificates

struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
// With these deleters the OpenSSL objects are also freed when Fail throws halfway through the
// set-up.
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Ends the set-up from any depth: main catches the exception, prints its text and returns 1.
void Fail(const std::string& what) { throw std::runtime_error(what); }

// Builds an extension from OpenSSL's text form. The context names issuer and subject because some
// values are computed from them: "hash" from the subject's public key, "keyid" from the issuer's
// key identifier. X509_add_ext stores a copy, so the extension made here is freed.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail(std::string("certificate extension failed: ") + value);
    X509_EXTENSION_free(ext);
}

// Makes and signs a certificate. A null issuer means self-signed, and issuerKey must then be the
// certificate's own key. The order matters: the public key and subject name must be set before the
// issuer name and extensions that are derived from them, and the signature comes last.
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    CertPtr cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial within 16 bytes, since a DER integer with that bit set
    // needs an extra zero byte in front. A first byte of 0xF3 becomes 0x73.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from one hour ago, so a client whose clock runs slightly behind still accepts it, and
    // for 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 30);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Cat Arena development"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate signs itself, so its own subject name, filled in just
    // above, is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (ca) {
        // pathlen:0 lets this CA sign server certificates but no further CAs.
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients that check the host name compare it with this list, so a generated certificate
        // fits connections to loopback and localhost and no other address.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,IP:0:0:0:0:0:0:0:1,DNS:localhost");
    }
    // The signature covers every field set above, so a change to the certificate after this point
    // would make it invalid.
    if (!X509_sign(cert.get(), issuerKey, EVP_sha256())) Fail("certificate signing failed");
    return cert;
}

KeyPtr MakeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) Fail("key generation failed");
    return key;
}

// The unique_ptr closes the file when Fail throws as well, and skips fclose when fopen returned
// null.
void WritePem(const fs::path& path, X509* cert) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file || !PEM_write_X509(file.get(), cert)) Fail("cannot write " + path.string());
}

// ---------------------------------------------------------------- content

std::string RandomText(std::size_t length) {
    // The 62 in the index below counts these characters without the closing zero, so the two must
    // change together. A byte of 200 gives 200 % 62 = 14, the letter O.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text(length, 'x');
    unsigned char bytes[64];
    RAND_bytes(bytes, sizeof bytes);
    for (std::size_t i = 0; i < length; ++i) text[i] = kAlphabet[bytes[i % sizeof bytes] % 62];
    return text;
}

// A 128 x 128 cat-face icon; the version picks the background so a new version is a new picture.
std::vector<uint8_t> MakeIcon(const std::string& version) {
    const engine::Rgba8 backgrounds[] = {{255, 112, 166, 255}, {46, 196, 182, 255}, {255, 210, 63, 255},
                                         {112, 140, 255, 255}};
    const engine::Rgba8 background = backgrounds[std::hash<std::string>{}(version) % 4];
    const engine::Rgba8 fur{255, 250, 240, 255}, ink{40, 30, 60, 255};
    engine::Image icon(128, 128, background);
    auto inCircle = [](int x, int y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) <= r; };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Each ear is a triangle with its tip at y = 14 that widens by 0.6 pixels to each side
            // per row. At y = 40 the half-width is 15.6, so the left ear covers x from 23 to 53.
            const bool leftEar = y < 64 && y > 14 && std::abs(x - 38) < (y - 14) * 0.6f;
            const bool rightEar = y < 64 && y > 14 && std::abs(x - 90) < (y - 14) * 0.6f;
            if (inCircle(x, y, 64, 72, 40) || leftEar || rightEar) icon.Set(x, y, fur);
            // Eyes and nose are drawn after the fur, which would otherwise cover them.
            if (inCircle(x, y, 49, 68, 6) || inCircle(x, y, 79, 68, 6) || inCircle(x, y, 64, 84, 4)) icon.Set(x, y, ink);
        }
    return engine::Png::Encode(icon);
}

// ---------------------------------------------------------------- the server

class CrossPromoServer {
public:
    explicit CrossPromoServer(Options options) : o_(std::move(options)) {}

    int Run();

private:
    void Route(httplib::Server& server);
    void HandleAd(const httplib::Request& req, httplib::Response& res);
    void HandleAction(const httplib::Request& req, httplib::Response& res);
    void HandleIcon(const httplib::Request& req, httplib::Response& res);
    void HandleControl(const httplib::Request& req, httplib::Response& res);
    // Checks the key and opens the envelope; fills `entry` and, on failure, the answer.
    std::optional<ordered_json> OpenRequest(const httplib::Request& req, httplib::Response& res, ordered_json& entry);
    void Answer(httplib::Response& res, const std::string& mode, const ordered_json& record);
    void Stall();
    void Record(ordered_json entry);
    std::string Mode() const;
    // Must match the icon route in Route. The check on --campaign-id allows the same characters as
    // that route's pattern, so the address built here reaches HandleIcon.
    std::string ImageUrl() const { return root_ + "/icons/" + o_.campaignId + ".png"; }
    void WriteFiles(int port);

    Options o_;
    // Set by WriteFiles before the server starts to listen and not changed afterwards, so the
    // handlers read it without the lock.
    std::string root_;
    // Guards the mode and campaign version in o_, the log and the request counter, because the
    // HTTP library runs handlers on several threads. It is mutable so that the const Mode() can
    // lock it.
    mutable std::mutex mutex_;
    std::ofstream log_;
    // Starts at 1 with each start of the server, while the log is appended to, so ids such as
    // req-1 can occur again in one log from different runs.
    int nextRequest_ = 1;
};

// Returns a copy made under the lock. A handler calls this once and keeps the value, so a /control
// call in the middle of a request cannot mix two modes in one answer.
std::string CrossPromoServer::Mode() const {
    std::lock_guard lock(mutex_);
    return o_.mode;
}

// Writing under the lock keeps lines from different threads whole, and the flush lets a test read
// a line while the server still runs. The caller must not hold mutex_, which cannot be locked
// twice by one thread.
void CrossPromoServer::Record(ordered_json entry) {
    std::lock_guard lock(mutex_);
    log_ << entry.dump() << '\n';
    log_.flush();
}

// Sleeps in 20 ms steps instead of once, so a shutdown is not held up for the whole stall. No lock
// is held, so other requests go on meanwhile.
void CrossPromoServer::Stall() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(o_.stallSeconds);
    while (!g_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::optional<ordered_json> CrossPromoServer::OpenRequest(const httplib::Request& req, httplib::Response& res,
                                                          ordered_json& entry) {
    // The raw body is noted before the key is judged, so refused requests appear in the log in
    // full.
    entry["api_key_ok"] = req.get_param_value("api_key") == o_.apiKey;
    entry["content_type"] = req.get_header_value("Content-Type");
    entry["body"] = req.body;
    if (!entry["api_key_ok"].get<bool>()) {
        res.status = 401;
        res.set_content(R"({"status":"ERROR","req_id":"","code":"UNAUTHORIZED","message":"unknown api key"})",
                        "application/json");
        return std::nullopt;
    }
    // Several failures end in the same 400: a body that is not JSON, a missing "data" field, an
    // exception from the decryption, or plain text that is not JSON. The plain text is stored
    // before it is parsed, so in the last case the log shows what was deciphered.
    try {
        const auto envelope = nlohmann::json::parse(req.body);
        const std::string plain =
            game::QuillorySecurity::DecryptStringAES(envelope.at("data").get<std::string>(), o_.apiSecret);
        entry["plain"] = plain;
        return ordered_json::parse(plain);
    } catch (const std::exception& e) {
        entry["error"] = e.what();
        res.status = 400;
        res.set_content(ordered_json{{"status", "ERROR"}, {"req_id", ""}, {"code", "BAD_REQUEST"}, {"message", e.what()}}
                            .dump(),
                        "application/json");
        return std::nullopt;
    }
}

// Turns a handler's record into the answer the mode asks for. Modes without a branch here, such as
// fill, nofill, stall and badicon, fall through to the enciphered envelope; what sets them apart
// happens in the handlers.
void CrossPromoServer::Answer(httplib::Response& res, const std::string& mode, const ordered_json& record) {
    // The reversed secret gives an envelope that looks right from outside but was enciphered with
    // a key the client does not hold.
    const std::string secret = mode == "wrongkey" ? std::string(o_.apiSecret.rbegin(), o_.apiSecret.rend()) : o_.apiSecret;
    // The enciphered text is pasted between quotes without escaping, so EncryptStringAES must
    // return text that is valid inside a JSON string.
    const std::string envelope =
        R"({"data":")" + game::QuillorySecurity::EncryptStringAES(record.dump(4), secret) + R"("})";
    if (mode == "badjson") {
        res.set_content(R"({"data": "unterminated)", "application/json");
    } else if (mode == "nodata") {
        res.set_content(R"({"payload":"nothing here"})", "application/json");
    } else if (mode == "bigjson") {
        // The filler alone is 1,048,576 + 4,096 = 1,052,672 characters, just over 1 MiB, while the
        // JSON around it stays well formed.
        res.set_content(R"({"data":")" + std::string((1u << 20) + 4096, 'A') + R"("})", "application/json");
    } else if (mode == "error") {
        res.status = 404;
        res.set_content(R"({"status":"ERROR","req_id":")" + record.value("req_id", "") +
                            R"(","code":"NOT_FOUND","message":"no campaign for this app"})",
                        "application/json");
    } else if (mode == "nocontent") {
        res.status = 204;
    } else if (mode == "servererror") {
        res.status = 500;
        res.set_content("internal server error", "text/plain");
    } else {
        res.set_content(envelope, "application/json");
    }
}

// The request must open correctly, but its content does not influence the campaign sent back.
// Stalling comes before the key check, so refused requests wait as well. Whatever the outcome, the
// entry is recorded at the end.
void CrossPromoServer::HandleAd(const httplib::Request& req, httplib::Response& res) {
    const std::string mode = Mode();
    ordered_json entry{{"endpoint", "ad"}, {"mode", mode}};
    if (mode == "stall") Stall();
    if (auto action = OpenRequest(req, res, entry)) {
        std::string reqId, campaignVersion;
        {
            // The braces release the lock before Record takes the same mutex further down; holding
            // it until then would block this thread on itself.
            std::lock_guard lock(mutex_);
            reqId = "req-" + std::to_string(nextRequest_++);
            campaignVersion = o_.campaignVersion;
        }
        ordered_json record{{"status", mode == "nofill" ? "NO_FILL" : "FILL"}, {"req_id", reqId}};
        // A NO_FILL record carries just the status and the request id, so the client finds no
        // project or campaign in it.
        if (mode != "nofill") {
            record["project"] = {{"store_url", o_.storeUrl}, {"bundle_id", "com.studio.catmaze"}};
            record["campaign"] = {{"id", o_.campaignId}, {"version", campaignVersion}, {"image_url", ImageUrl()}};
            record["strategy"] = {{"id", "left-icon"}, {"version", "3"}};
        }
        Answer(res, mode, record);
        entry["req_id"] = reqId;
    }
    // The library holds -1 until a handler sets a status and sends 200 in that case, so the log
    // notes 200.
    entry["status"] = res.status == -1 ? 200 : res.status;
    Record(std::move(entry));
}

// Records a click and confirms it with the request id found under data.req_id, or an empty one if
// it is missing. The reply goes through Answer, so the broken modes affect clicks as they do ads.
void CrossPromoServer::HandleAction(const httplib::Request& req, httplib::Response& res) {
    const std::string mode = Mode();
    ordered_json entry{{"endpoint", "action"}, {"mode", mode}};
    if (mode == "stall") Stall();
    if (auto action = OpenRequest(req, res, entry)) {
        entry["click"] = action->value("data", ordered_json::object());
        Answer(res, mode, ordered_json{{"status", "OK"}, {"req_id", action->value("/data/req_id"_json_pointer, "")}});
    }
    entry["status"] = res.status == -1 ? 200 : res.status;
    Record(std::move(entry));
}

void CrossPromoServer::HandleIcon(const httplib::Request& req, httplib::Response& res) {
    const std::string mode = Mode();
    std::string version;
    {
        std::lock_guard lock(mutex_);
        version = o_.campaignVersion;
    }
    // matches[1] is the name the route's pattern captured between /icons/ and .png.
    if (req.matches[1] != o_.campaignId) {
        res.status = 404;
    } else if (mode == "badicon") {
        // The type still says image/png, so a client that trusts the header gets as far as
        // decoding the picture.
        res.set_content("<html>this is not a picture</html>", "image/png");
    } else if (mode == "bigicon") {
        const auto png = MakeIcon(version);
        std::string body(png.begin(), png.end());
        // Zeros after a real PNG bring the body to 4,194,304 + 4,096 = 4,198,400 bytes, so it is
        // the size and not the start of the file that is unusual.
        body.resize((4u << 20) + 4096, '\0');
        res.set_content(body, "image/png");
    } else {
        const auto png = MakeIcon(version);
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    }
    Record(ordered_json{{"endpoint", "icon"}, {"mode", mode}, {"path", req.path}, {"version", version},
                        {"status", res.status == -1 ? 200 : res.status}});
}

// Changes the mode, the campaign version or both while the server runs, and answers with the
// values now in force. A campaign_version that is not a string is ignored. These calls are not
// written to the log.
void CrossPromoServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
    // The last argument turns parse exceptions off; bad input gives a discarded value, which the
    // next line tests.
    const auto change = nlohmann::json::parse(req.body, nullptr, false);
    if (change.is_discarded() || !change.is_object()) {
        res.status = 400;
        res.set_content(R"({"error":"expected a JSON object"})", "application/json");
        return;
    }
    std::lock_guard lock(mutex_);
    if (change.contains("mode")) {
        const std::string mode = change["mode"].is_string() ? change["mode"].get<std::string>() : "";
        // A mode that is not a string was turned into "" above and is refused here like an unknown
        // name. This return comes before campaign_version is applied, so a refused call changes
        // nothing.
        if (!kModes.count(mode)) {
            res.status = 400;
            res.set_content(R"({"error":"unknown mode"})", "application/json");
            return;
        }
        o_.mode = mode;
    }
    if (change.contains("campaign_version") && change["campaign_version"].is_string())
        o_.campaignVersion = change["campaign_version"].get<std::string>();
    res.set_content(ordered_json{{"mode", o_.mode}, {"campaign_version", o_.campaignVersion}}.dump(), "application/json");
}

// The handlers keep a pointer to this object, so it must outlive the server, which Run holds as a
// local variable.
void CrossPromoServer::Route(httplib::Server& server) {
    server.Post("/api/v1/ad", [this](const auto& req, auto& res) { HandleAd(req, res); });
    server.Post("/api/v1/action", [this](const auto& req, auto& res) { HandleAction(req, res); });
    server.Get(R"(/icons/([A-Za-z0-9_-]+)\.png)", [this](const auto& req, auto& res) { HandleIcon(req, res); });
    server.Post("/control", [this](const auto& req, auto& res) { HandleControl(req, res); });
}

// Writes a temporary file beside the target and renames it, so a reader sees the old or the new
// file but not half of one. The mode is set to 0600 while the file is still empty, before the
// secret goes in. The inner braces close the file, and so flush it, before the rename.
void WritePrivate(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) Fail("cannot write " + temp.string());
        ::chmod(temp.c_str(), 0600);
        out << text;
    }
    fs::rename(temp, path);
}

// Needs the port that was really bound, so it runs after binding. The port file comes last because
// its appearance tells a waiting test that client.env is complete.
void CrossPromoServer::WriteFiles(int port) {
    root_ = "https://" + (o_.host == "0.0.0.0" ? std::string("127.0.0.1") : o_.host) + ":" + std::to_string(port);
    // The client trusts --ca if given, otherwise the --cert file itself, otherwise the ca.pem made
    // by Run.
    const fs::path ca = o_.ca.empty() ? (o_.cert.empty() ? o_.dir / "ca.pem" : fs::path(o_.cert)) : fs::path(o_.ca);
    WritePrivate(o_.dir / "client.env", "CATARENA_CROSSPROMO_URL=" + root_ + "\nCATARENA_CROSSPROMO_API_KEY=" + o_.apiKey +
                                            "\nCATARENA_CROSSPROMO_API_SECRET=" + o_.apiSecret +
                                            "\nCATARENA_CA_FILE=" + fs::absolute(ca).string() + "\n");
    WritePrivate(o_.dir / "port", std::to_string(port) + "\n");
}

// Prepares keys and certificates, binds, writes the client's files and then serves until SIGINT or
// SIGTERM. Failures before serving leave through Fail, so no port file is written for a server
// that could not bind.
int CrossPromoServer::Run() {
    fs::create_directories(o_.dir);
    log_.open(o_.dir / "requests.jsonl", std::ios::app);
    if (o_.apiKey.empty()) o_.apiKey = RandomText(32);
    if (o_.apiSecret.empty()) o_.apiSecret = RandomText(32);
    std::unique_ptr<httplib::SSLServer> server;
    if (!o_.cert.empty()) {
        server = std::make_unique<httplib::SSLServer>(o_.cert.c_str(), o_.key.c_str());
    } else {
        // Both keys exist in memory only and are dropped after this block, so each start makes a
        // new CA and a client must read ca.pem again. The TLS context keeps its own references to
        // the server's certificate and key.
        KeyPtr caKey = MakeKey(), serverKey = MakeKey();
        CertPtr caCert = MakeCertificate(caKey.get(), "Cat Arena development CA", nullptr, caKey.get(), true);
        CertPtr serverCert = MakeCertificate(serverKey.get(), "localhost", caCert.get(), caKey.get(), false);
        WritePem(o_.dir / "ca.pem", caCert.get());
        server = std::make_unique<httplib::SSLServer>(serverCert.get(), serverKey.get());
    }
    // The constructor reports a bad certificate or key through this check and not by an exception.
    if (!server->is_valid()) Fail("the TLS set-up failed (certificate or key)");
    Route(*server);
    // The two calls report differently, one with a port or a negative number and the other with a
    // bool; both are brought to a port, or -1 for failure.
    const int port = o_.port == 0 ? server->bind_to_any_port(o_.host) : (server->bind_to_port(o_.host, o_.port) ? o_.port : -1);
    if (port < 0) Fail("cannot listen on " + o_.host + ":" + std::to_string(o_.port));
    WriteFiles(port);
    std::cout << "cross-promotion server on " << root_ << ", mode " << o_.mode << "; client settings in "
              << (o_.dir / "client.env").string() << std::endl;

    // Waits for a signal as an ordinary thread and not in a signal handler, where calling stop()
    // would not be allowed. It relies on main having blocked both signals, and refers to the local
    // server, so it must be joined before Run returns.
    std::thread stopper([&server] {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        int signal = 0;
        sigwait(&signals, &signal);
        // Set before stop() so that stalled handlers give up soon; listen_after_bind waits for its
        // workers to finish before it returns.
        g_stopping = true;
        server->stop();
    });
    server->listen_after_bind();
    // If listening ended without a signal, the stopper still sits in sigwait. A SIGTERM sent to
    // that thread wakes it, as otherwise the join below would wait for ever.
    if (!g_stopping) {
        g_stopping = true;
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Signals are taken by the stopper thread only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit this mask, so it must be set before the first one starts. A thread without
    // it could receive the signal and end the process by the default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Options o;
    CLI::App cli{"Local cross-promotion server for Cat Arena development and tests"};
    cli.add_option("--host", o.host, "Address to listen on")->capture_default_str();
    cli.add_option("--port", o.port, "Port (0: any free port; see the port file)")->capture_default_str();
    cli.add_option("--dir", o.dir, "Folder for ca.pem, client.env, requests.jsonl and port")->capture_default_str();
    cli.add_option("--cert", o.cert, "Server certificate (PEM); without it one is made at start-up");
    cli.add_option("--key", o.key, "Private key of --cert (PEM)");
    cli.add_option("--ca", o.ca, "CA file the client should trust for --cert");
    cli.add_option("--api-key", o.apiKey, "API key (default: $CATARENA_CROSSPROMO_API_KEY, else random)")
        ->envname("CATARENA_CROSSPROMO_API_KEY");
    cli.add_option("--api-secret", o.apiSecret, "API secret (default: $CATARENA_CROSSPROMO_API_SECRET, else random)")
        ->envname("CATARENA_CROSSPROMO_API_SECRET");
    cli.add_option("--mode", o.mode, "What to answer")->check(CLI::IsMember(kModes))->capture_default_str();
    // CLI11 takes an empty string from a check as acceptance and other text as the error message.
    // "cat-maze" passes; "cat maze" is refused for its space, which the icon route would not match
    // either.
    cli.add_option("--campaign-id", o.campaignId, "Campaign id (letters, digits, - and _)")
        ->check([](const std::string& id) {
            return id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                           std::string::npos && !id.empty()
                       ? std::string()
                       : std::string("letters, digits, - and _ only");
        })
        ->capture_default_str();
    cli.add_option("--campaign-version", o.campaignVersion, "Campaign version")->capture_default_str();
    cli.add_option("--store-url", o.storeUrl, "Store page of the promoted app")->capture_default_str();
    cli.add_option("--stall-seconds", o.stallSeconds, "How long the stall mode waits before answering")
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    // True when just one of the two is given. Wrong usage returns 2, to tell it from a failure
    // while starting or running, which returns 1.
    if (o.cert.empty() != o.key.empty()) {
        std::cerr << "crosspromoserver: --cert and --key go together\n";
        return 2;
    }
    try {
        return CrossPromoServer(std::move(o)).Run();
    } catch (const std::exception& e) {
        std::cerr << "crosspromoserver: " << e.what() << '\n';
        return 1;
    }
}
