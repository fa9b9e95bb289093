#!/usr/bin/env python3
"""The maker's signing tools: tools/package-key and tools/sign-offer.

The offers they make are checked against the wizard's own verifier under
Wine (tests/wine/package_trust_test.cpp); here openssl checks them, and every
refusal is shown to leave nothing signed.
"""
import base64
import hashlib
import os
import stat
import subprocess
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
PACKAGE_KEY = os.path.join(TOOLS, "package-key")
SIGN_OFFER = os.path.join(TOOLS, "sign-offer")


def run(*args):
    return subprocess.run(list(args), capture_output=True)


def der_signature(raw):
    """r||s to the DER form openssl verifies."""
    def integer(value):
        value = value.lstrip(b"\0") or b"\0"
        if value[0] & 0x80:
            value = b"\0" + value
        return bytes([0x02, len(value)]) + value
    body = integer(raw[:32]) + integer(raw[32:])
    return bytes([0x30, len(body)]) + body


class PackageKeyTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.keys = os.path.join(self.dir.name, "keys")

    def tearDown(self):
        self.dir.cleanup()

    def test_makes_a_secret_private_key_and_its_p256_public_key(self):
        result = run(PACKAGE_KEY, "new", self.keys)
        self.assertEqual(result.returncode, 0, result.stderr)
        private = os.path.join(self.keys, "private.pem")
        public = os.path.join(self.keys, "public.pem")
        self.assertEqual(stat.S_IMODE(os.stat(private).st_mode), 0o600)
        text = run("openssl", "pkey", "-pubin", "-in", public, "-noout", "-text").stdout
        self.assertIn(b"ASN1 OID: prime256v1", text)
        with open(public, "rb") as f:
            self.assertTrue(f.read().startswith(b"-----BEGIN PUBLIC KEY-----"))
        derived = run("openssl", "pkey", "-in", private, "-pubout").stdout
        with open(public, "rb") as f:
            self.assertEqual(derived, f.read())
        self.assertEqual(sorted(os.listdir(self.keys)), ["private.pem", "public.pem"])

    def test_never_replaces_a_key(self):
        self.assertEqual(run(PACKAGE_KEY, "new", self.keys).returncode, 0)
        with open(os.path.join(self.keys, "private.pem"), "rb") as f:
            before = f.read()
        result = run(PACKAGE_KEY, "new", self.keys)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"already holds a key", result.stderr)
        with open(os.path.join(self.keys, "private.pem"), "rb") as f:
            self.assertEqual(f.read(), before)

    def test_usage(self):
        for args in ([], ["new"], ["old", self.keys], ["new", self.keys, "extra"]):
            self.assertEqual(run(PACKAGE_KEY, *args).returncode, 2, args)
        self.assertFalse(os.path.exists(self.keys))


class SignOfferTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.keys = os.path.join(cls.dir.name, "keys")
        assert run(PACKAGE_KEY, "new", cls.keys).returncode == 0
        cls.private = os.path.join(cls.keys, "private.pem")
        cls.public = os.path.join(cls.keys, "public.pem")
        cls.package = os.path.join(cls.dir.name, "package.zip")
        with open(cls.package, "wb") as f:
            f.write(b"PK\x05\x06" + bytes(18))
        cls.p384 = os.path.join(cls.dir.name, "p384.pem")
        assert run("openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-384",
                   "-out", cls.p384).returncode == 0

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def sign(self, *fields, key=None, package=None):
        return run(SIGN_OFFER, key or self.private, package or self.package, *fields)

    def assert_verifies(self, message, signature):
        signature_file = os.path.join(self.dir.name, "signature.der")
        with open(signature_file, "wb") as f:
            f.write(der_signature(signature))
        result = subprocess.run(["openssl", "dgst", "-sha256", "-verify", self.public,
                                 "-signature", signature_file], input=message, capture_output=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_prints_the_signed_offer_in_code_page_950(self):
        result = self.sign("12", "寶斯蒙", "2.3", "320", "http://a/p.zip;http://b/p.zip", "note=1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.endswith(b"\n"))
        fields = result.stdout.rstrip(b"\n").split(b",")
        product = "寶斯蒙".encode("cp950")
        self.assertEqual(fields[:5], [b"12", product, b"2.3", b"320", b"http://a/p.zip;http://b/p.zip"])
        tokens = fields[5].split(b";")
        self.assertEqual(len(tokens), 3)
        self.assertEqual(tokens[0], b"note=1")
        with open(self.package, "rb") as f:
            sha256 = hashlib.sha256(f.read()).hexdigest().encode()
        self.assertEqual(tokens[1], b"sha256=" + sha256)
        self.assertTrue(tokens[2].startswith(b"sig="))
        signature = base64.b64decode(tokens[2][4:], validate=True)
        self.assertEqual(len(signature), 64)
        self.assertEqual(base64.b64encode(signature), tokens[2][4:])
        self.assert_verifies(b"12," + product + b",2.3,320," + sha256, signature)

    def test_signs_the_id_as_the_catalogue_reads_it(self):
        result = self.sign("012", "Bresmont", "2.3", "320", "http://a/p.zip")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(b"12,Bresmont,"))

    def test_refusals_sign_nothing(self):
        good = ["12", "Bresmont", "2.3", "320", "http://a/p.zip"]
        cases = []
        for index, name in enumerate(["PRODUCT", "VERSION", "BUILD"], start=1):
            for ch in ",|;\r\n":
                fields = list(good)
                fields[index] = fields[index][:2] + ch + fields[index][2:]
                cases.append((f"{name} with {ch!r}", fields))
        for ch in ",|\r\n":
            cases.append((f"URLS with {ch!r}", good[:4] + ["http://a/p.zip" + ch + "http://b/p.zip"]))
            cases.append((f"EXTRA with {ch!r}", good + ["a=1" + ch + "b=2"]))
        cases += [
            ("EXTRA with sha256=", good + ["note=1;sha256=00"]),
            ("EXTRA with sig=", good + ["sig=AAAA"]),
            ("empty product", ["12", "", "2.3", "320", "http://a/p.zip"]),
            ("empty version", ["12", "Bresmont", "", "320", "http://a/p.zip"]),
            ("id not a number", ["12a"] + good[1:]),
            ("negative id", ["-1"] + good[1:]),
            ("id above 255", ["256"] + good[1:]),
            ("product outside code page 950", ["12", "Bresmont\u00e9", "2.3", "320", "http://a/p.zip"]),
        ]
        for name, fields in cases:
            with self.subTest(name):
                result = self.sign(*fields)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertIn(b"nothing signed", result.stderr)

    def test_refuses_a_missing_package_and_a_key_of_another_curve(self):
        for name, kwargs in [("missing package", {"package": os.path.join(self.dir.name, "none.zip")}),
                             ("P-384 key", {"key": self.p384}),
                             ("public key instead of private", {"key": self.public})]:
            with self.subTest(name):
                result = self.sign("12", "Bresmont", "2.3", "320", "http://a/p.zip", **kwargs)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, b"")

    def test_usage(self):
        result = run(SIGN_OFFER, self.private, self.package, "12", "Bresmont", "2.3", "320")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    unittest.main()
