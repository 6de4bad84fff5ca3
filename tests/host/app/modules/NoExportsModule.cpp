// A loadable module that is no add-on: it exports a function, but not the
// two an add-on must.
extern "C" int OrvaTestNotAnAddon(void) {
    return 1;
}
