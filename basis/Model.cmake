# The model side of basis/: libraries that stand on the language (lang_core)
# or the diagram geometry, declared here, after lang and diagrams, by the
# top-level CMakeLists.txt.  Paths are relative to the source root.
corvanta_library(basis_data DIR basis/data
                 DEPS basis_environments lang_core diagrams_geometric basis_names basis_xml basis_base)
