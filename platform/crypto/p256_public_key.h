// Reads a P-256 public key from the PEM text that `openssl ec -pubout`
// writes (a SubjectPublicKeyInfo block "BEGIN PUBLIC KEY").
#pragma once

#include <string>

// The key's point X‖Y (32 bytes each), or false for any other text, key
// type, curve or point encoding. Only white space may surround the block.
bool ReadP256PublicKeyPem(const std::string& pem, unsigned char point[64]);
