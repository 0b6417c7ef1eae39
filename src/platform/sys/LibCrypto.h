// OpenSSL's libcrypto, opened on first use instead of with the program: of
// every library the app needs it costs a cold start the most (its
// relocations touch more pages than Qt Widgets'), and nothing before the
// first screen uses it. Its functions keep their names and OpenSSL's own
// prototypes; a call the list lacks does not link, so none can bypass it.
#pragma once

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#define ZELVARA_LIBCRYPTO_FUNCTIONS(F)                                                                                 \
    F(BIO_free)                                                                                                        \
    F(BIO_new_mem_buf)                                                                                                 \
    F(CRYPTO_memcmp)                                                                                                   \
    F(ERR_clear_error)                                                                                                 \
    F(EVP_CIPHER_CTX_ctrl)                                                                                             \
    F(EVP_CIPHER_CTX_free)                                                                                             \
    F(EVP_CIPHER_CTX_new)                                                                                              \
    F(EVP_DecryptFinal_ex)                                                                                             \
    F(EVP_DecryptInit_ex)                                                                                              \
    F(EVP_DecryptUpdate)                                                                                               \
    F(EVP_DigestSign)                                                                                                  \
    F(EVP_DigestSignInit)                                                                                              \
    F(EVP_EncryptFinal_ex)                                                                                             \
    F(EVP_EncryptInit_ex)                                                                                              \
    F(EVP_EncryptUpdate)                                                                                               \
    F(EVP_MD_CTX_free)                                                                                                 \
    F(EVP_MD_CTX_new)                                                                                                  \
    F(EVP_PKEY_CTX_free)                                                                                               \
    F(EVP_PKEY_CTX_new)                                                                                                \
    F(EVP_PKEY_CTX_set_rsa_padding)                                                                                    \
    F(EVP_PKEY_free)                                                                                                   \
    F(EVP_PKEY_get_base_id)                                                                                            \
    F(EVP_PKEY_pairwise_check)                                                                                         \
    F(EVP_PKEY_private_check)                                                                                          \
    F(EVP_aes_256_gcm)                                                                                                 \
    F(EVP_sha1)                                                                                                        \
    F(EVP_sha256)                                                                                                      \
    F(PEM_read_bio_PrivateKey)                                                                                         \
    F(PKCS5_PBKDF2_HMAC)                                                                                               \
    F(RAND_bytes)

namespace sys {

class LibCrypto
{
public:
    LibCrypto() = delete;

    struct Functions
    {
#define ZELVARA_LIBCRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
        ZELVARA_LIBCRYPTO_FUNCTIONS(ZELVARA_LIBCRYPTO_MEMBER)
#undef ZELVARA_LIBCRYPTO_MEMBER
    };

    // Every function of the list, the library opened on the first call (from
    // any thread); null when it cannot be opened or lacks one, which callers
    // treat as any other failure of the library.
    static const Functions *functions();
};

} // namespace sys
