// The program of a layer check (cmake/LayerCheck.cmake): it exists only to be linked.
int main() {
    return 0;
}
